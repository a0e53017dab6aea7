/*
 * Carries out the models' desktop requests with Qt dialogs and windows. Two paths keep the window
 * painted during work: showProgress pumps events between steps of work on the window's own thread,
 * while runLongWork moves the work to another thread and runs a local event loop. Both share one
 * application-wide input filter, kept in inputBlocker_, which execAnswerable lifts while a box
 * waits for its answer. Code on the worker thread reaches the widgets through onWindowThread.
 * Secondary windows come from the factories given to addView, which must be registered before
 * showWindow asks for them, and are remembered by the address of their model.
 */
#include "ui/qt/common/QtDesktop.h"
#include "ui/qt/common/QtText.h"
#include "ui/qt/common/ModelChanges.h"

#include "ui/qt/help/HelpWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QAbstractButton>
#include <QThread>
#include <QLabel>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QSoundEffect>
#include <QStatusBar>
#include <QUrl>

#include <exception>
#include <thread>

namespace kestrim::gui {
namespace {

// A widget that takes the user's input while long work goes on: the button that stops it.
bool stopsWork(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    // A disabled or hidden button does not count, so clicks on it are dropped and Escape does not
    // reach it.
    return widget && widget->property(stopsWorkProperty).toBool() && widget->isEnabled() && widget->isVisible();
}

// Drops the user's input while long work goes on, so that no click queued meanwhile starts more
// work after it; but for the button that stops the work, and Escape, which clicks it. Input is
// dropped where it reaches a widget: the window itself still sees it, so that the button can.
class InputBlocker : public QObject {
public:
    explicit InputBlocker(QWidget* owner) : QObject(owner), owner_(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Auto-repeat is left out, so holding Escape down clicks the button once.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
                clickStop();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // Mouse events aimed at the window object pass, since Qt derives the widgets' own
            // mouse events from them; those are then dropped here unless they go to the stop
            // button.
            return watched->isWidgetType() && !stopsWork(watched);
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Close:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    // Looks the button up at the moment of the key press, so a stop button made, shown or enabled
    // after the work began is found too. The first match is clicked; with no match, Escape does
    // nothing.
    void clickStop() const {
        if (!owner_)
            return;
        for (auto* button : owner_->findChildren<QAbstractButton*>())
            if (stopsWork(button)) {
                button->click();
                return;
            }
    }

    QPointer<QWidget> owner_;
};

// Ends a local event loop when the watched window hides.
class QuitOnHide : public QObject {
public:
    // The loop is held by reference, so it must outlive this filter; showWindow deletes the filter
    // before its loop goes out of scope.
    QuitOnHide(QWidget* window, QEventLoop& loop) : QObject(window), loop_(loop) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};


std::unique_ptr<QDialog> scrollingMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                             int height) {
    auto box = std::make_unique<QDialog>(owner);
    box->setWindowTitle(caption);
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The accessible name is cut to the first 80 characters, as the text here can be very long.
    label->setAccessibleName(text.left(80));
    auto* area = new QScrollArea;
    area->setWidget(label);
    area->setWidgetResizable(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);
    auto* layout = new QVBoxLayout(box.get());
    layout->addWidget(area, 1);
    layout->addWidget(buttons);
    box->resize(label->sizeHint().width() + 60, height);
    return box;
}

} // namespace

// Builds the plain box first and asks for its preferred height. If that exceeds four fifths of the
// screen's available height, the box is discarded and the scrolling one is returned at that height
// instead: with 1000 pixels available the limit is 800, so a box of 790 stays and one of 900 is
// replaced. Without a screen the limit is 600. The scrolling box shows no icon.
std::unique_ptr<QDialog> makeMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                        MessageIcon icon) {
    const QString title = caption.isEmpty() ? QStringLiteral("kestrim") : caption;
    auto box = std::make_unique<QMessageBox>(owner);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setIcon(icon == MessageIcon::Information   ? QMessageBox::Information
                 : icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                    : QMessageBox::NoIcon);
    box->setStandardButtons(QMessageBox::Ok);
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() * 4 / 5 : 600;
    if (box->sizeHint().height() <= room)
        return box;
    return scrollingMessageBox(owner, text, title, room);
}

void prepareOpenDialog(QFileDialog& dialog, const OpenFileRequest& request) {
    dialog.setWindowTitle(qs(request.title));
    if (!request.initialDirectory.empty())
        dialog.setDirectory(qs(request.initialDirectory));
    QStringList history;
    for (const std::string& folder : request.history)
        history.append(qs(folder));
    dialog.setHistory(history);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The name may hold a pattern list of its own ("HTML Files (*.htm)"): only the name is shown.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QString patterns = qs(request.filterPatterns);
    // Qt separates the patterns of a filter by spaces: "*.htm; *.html" becomes "*.htm *.html"
    // after simplified() joins the double space, and the name "Web pages" then gives "Web pages
    // (*.htm *.html)".
    patterns.replace(';', ' ');
    dialog.setNameFilter(qs(request.filterName) + " (" + patterns.simplified() + ")");
}

QtDesktop::~QtDesktop() = default;

void QtDesktop::messageBox(std::string_view text, std::string_view caption, MessageIcon icon) {
    const std::unique_ptr<QDialog> box = makeMessageBox(owner_, qs(text), qs(caption), icon);
    execAnswerable(*box);
}

bool QtDesktop::askYesNo(std::string_view text, std::string_view caption, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::Question,
                    qs(caption), qs(text), QMessageBox::Yes | QMessageBox::No, owner_);
    // Both Enter on the untouched box and Escape answer No, so Yes takes a deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return execAnswerable(box) == QMessageBox::Yes;
}

// A box must be answerable while the wait cursor is up and a run drops the user's input.
int QtDesktop::execAnswerable(QDialog& box) {
    // Override cursors form a stack: the arrow goes on top of the wait cursor and is popped after
    // the answer, which brings the wait cursor back.
    if (waiting_)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    if (inputBlocker_)
        qApp->removeEventFilter(inputBlocker_);
    const int answer = box.exec();
    if (inputBlocker_)
        qApp->installEventFilter(inputBlocker_);
    if (waiting_)
        QApplication::restoreOverrideCursor();
    return answer;
}

void QtDesktop::setWaitCursor(bool wait) {
    // Repeated calls with the same value are ignored, which keeps pushes and pops of the cursor
    // stack in balance: two calls with true and one with false leave no override behind.
    if (wait == waiting_)
        return;
    waiting_ = wait;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::optional<std::string> QtDesktop::chooseOpenFile(const OpenFileRequest& request) {
    QFileDialog dialog(owner_);
    prepareOpenDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return local(dialog.selectedFiles().constFirst());
}

void QtDesktop::showHelp(std::string_view helpFile, std::string_view topic) {
    // The help window is centred when it is made; later calls reuse it and leave it where the user
    // put it.
    if (!help_) {
        help_ = new HelpWindow(owner_);
        if (const QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen())
            help_->move(screen->availableGeometry().center() - help_->rect().center());
    }
    help_->showTopic(qs(helpFile), qs(topic));
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void QtDesktop::openInBrowser(std::string_view hostFile) {
    const QString path = qs(hostFile);
    if (QFileInfo::exists(path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtDesktop::playSound(std::string_view waveFile) {
    const QString path = qs(waveFile);
    // No file or no audio device (a headless machine): nothing plays, and nothing waits.
    if (!QFileInfo::exists(path) || QMediaDevices::defaultAudioOutput().isNull())
        return;
    // One effect is kept per path. Playback goes on after play() returns, so the object must
    // outlive this call, and a repeated sound does not load its file again.
    std::unique_ptr<QSoundEffect>& sound = sounds_[path];
    if (!sound) {
        sound = std::make_unique<QSoundEffect>();
        sound->setSource(QUrl::fromLocalFile(path));
    }
    sound->play();
}

// Shows a step of a run; an empty stage marks the run's end. Outside runLongWork the first call
// installs the input filter, later ones reuse it, and the last removes it after its pump, so input
// handled by that pump is still dropped. Inside runLongWork the method stops after the
// announcement and leaves the filter alone.
void QtDesktop::showProgress(const RunProgress& progress) {
    if (!owner_)
        return;
    const std::string shown = progressText(progress);
    owner_->setWindowTitle(shown.empty() ? QStringLiteral("Kestrim") : QStringLiteral("Kestrim - ") + qs(shown));
    ModelChanges::instance().announce(); // the progress bar
    if (longWork_)
        return; // the window's own loop paints it
    if (!inputBlocker_) {
        inputBlocker_ = new InputBlocker(owner_);
        qApp->installEventFilter(inputBlocker_);
    }
    pumpWithoutInput();
    if (progress.stage.empty()) {
        qApp->removeEventFilter(inputBlocker_);
        delete inputBlocker_;
        inputBlocker_ = nullptr;
    }
}

void QtDesktop::addView(std::string formName, ViewFactory factory) {
    // A second factory for the same form name replaces the first.
    factories_[std::move(formName)] = std::move(factory);
}

// Shows the model's view, making it on first use or again if the earlier one was deleted, since
// the QPointer is null then. An unknown form name or a factory that returns null shows nothing,
// and the next call tries again. A modal call returns after the view hides, by closeWindow or by
// the user.
void QtDesktop::showWindow(WindowModel& window, WindowMode mode) {
    QPointer<QWidget>& view = views_[&window];
    if (!view) {
        const auto factory = factories_.find(window.formName());
        if (factory == factories_.end())
            return;
        view = factory->second(window, owner_);
        if (!view)
            return;
    }
    // Modality has to be set before the window shows, as Qt does not apply it to a visible one.
    if (mode == WindowMode::Modal)
        view->setWindowModality(Qt::ApplicationModal);
    view->show();
    view->raise();
    view->activateWindow();
    // A view that already hid itself while being shown has sent its Hide event, so a loop started
    // now would have nothing to end it.
    if (mode == WindowMode::Modal && view->isVisible()) {
        QEventLoop loop;
        auto* watch = new QuitOnHide(view, loop);
        loop.exec();
        delete watch;
    }
}

void QtDesktop::closeWindow(WindowModel& window) {
    const auto view = views_.find(&window);
    // Hiding, not closing, sends the event that ends a modal showWindow and leaves the view in
    // place for the next show, unless the view deletes itself.
    if (view != views_.end() && view->second)
        view->second->hide();
}

void QtDesktop::onWindowThread(const std::function<void()>& action) {
    // A blocking queued call to the caller's own thread would wait for itself forever, so the
    // action runs directly there.
    if (QThread::currentThread() == qApp->thread()) {
        action();
        return;
    }
    // An exception must not pass through Qt's event handling, so it is caught on the window's
    // thread and thrown again on the caller's. The caller is blocked meanwhile, which keeps the
    // captured references valid.
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            try {
                action();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

// Runs the work on a new thread and returns when it has ended, passing on its exception. The event
// loop, rather than a bare join, does the waiting: it keeps the window painted, lets the stop
// button be clicked and serves onWindowThread, whose blocking calls from the worker would
// otherwise deadlock.
void QtDesktop::runLongWork(const std::function<void()>& work) {
    std::exception_ptr failure;
    QEventLoop loop;
    // A nested call leaves the flag set for the outer one to clear.
    const bool outer = !longWork_;
    longWork_ = true;
    // The window still answers its Cancel: the pointer says so.
    if (waiting_)
        QApplication::changeOverrideCursor(Qt::BusyCursor);
    // The loop quits through its own queue, so a worker that ends before the loop runs is not missed.
    std::thread worker([&] {
        // An exception that left the thread's function would end the program.
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // A filter that showProgress installed earlier is reused and left in place for showProgress to
    // remove.
    const bool ownBlocker = inputBlocker_ == nullptr;
    if (ownBlocker) {
        inputBlocker_ = new InputBlocker(owner_);
        qApp->installEventFilter(inputBlocker_);
    }
    loop.exec();
    // The join comes before `failure` is read and before the loop is destroyed, as the worker uses
    // both.
    worker.join();
    if (outer)
        longWork_ = false;
    if (waiting_)
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    if (ownBlocker) {
        qApp->removeEventFilter(inputBlocker_);
        delete inputBlocker_;
        inputBlocker_ = nullptr;
    }
    // Thrown last, so that the cursor, the flag and the input filter are already restored.
    if (failure)
        std::rethrow_exception(failure);
}

void QtDesktop::pumpWithoutInput() { QApplication::processEvents(QEventLoop::AllEvents, 50); }

} // namespace kestrim::gui
