/*
 * Carries out the program's desktop requests through Qt: message boxes, file dialog, wait cursor,
 * help, sound and progress. During a long run, showProgress() installs an application-wide event
 * filter that swallows input and pumps the event loop so that the window repaints; a call with an
 * empty stage ends this. messageBox() has to work in the middle of such a run, so it lifts both
 * the wait cursor and the filter while the box is open. The flag waiting_ and the pointer
 * inputBlocker_ hold that shared state.
 */
#include "ui/qt/QtDesktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSoundEffect>
#include <QStatusBar>
#include <QUrl>

namespace kestrim::gui {
namespace {

class InputBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true stops an event before it reaches its target. Paint, timer and other events
    // pass on, which keeps the window drawn during a run.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Close:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

QString qs(std::string_view text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

void QtDesktop::messageBox(std::string_view text, std::string_view caption, MessageIcon icon) {
    QMessageBox box(owner_);
    box.setWindowTitle(caption.empty() ? QStringLiteral("kestrim") : qs(caption));
    box.setText(qs(text));
    box.setIcon(icon == MessageIcon::Information   ? QMessageBox::Information
                : icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                   : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    // A box must be answerable while the wait cursor is up.
    if (waiting_)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    // With the filter still installed the click on OK would be swallowed and exec() would not
    // return. It goes back on afterwards because the run continues.
    if (inputBlocker_)
        qApp->removeEventFilter(inputBlocker_);
    box.exec();
    if (inputBlocker_)
        qApp->installEventFilter(inputBlocker_);
    if (waiting_)
        QApplication::restoreOverrideCursor();
}

void QtDesktop::setWaitCursor(bool wait) {
    // Override cursors form a stack, so a repeated call must not push or pop a second time; one
    // push is matched by one pop.
    if (wait == waiting_)
        return;
    waiting_ = wait;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::optional<std::string> QtDesktop::chooseOpenFile(const OpenFileRequest& request) {
    // Qt expects the patterns in parentheses with spaces between them: "Pictures" and
    // "*.bmp;*.jpg" become "Pictures (*.bmp *.jpg)".
    const QString filter = qs(request.filterName) + " (" + qs(request.filterPatterns).replace(';', ' ') + ")";
    const QString chosen =
        QFileDialog::getOpenFileName(owner_, qs(request.title), qs(request.initialDirectory), filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toLocal8Bit().toStdString();
}

void QtDesktop::showHelp(std::string_view helpFile) {
    const QString path = qs(helpFile);
    if (QFileInfo::exists(path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtDesktop::playSound(std::string_view waveFile) {
    const QString path = qs(waveFile);
    if (!QFileInfo::exists(path))
        return;
    if (!sound_)
        sound_ = new QSoundEffect(owner_);
    sound_->setSource(QUrl::fromLocalFile(path));
    sound_->play();
}

void QtDesktop::showProgress(const Progress& progress) {
    if (!owner_)
        return;
    QString title = QStringLiteral("Kestrim");
    if (!progress.stage.empty()) {
        title += QStringLiteral(" - ") + qs(progress.stage);
        // A total of zero leaves the count out; stage "Reading" with 3 of 10 gives "Kestrim -
        // Reading: image 3 of 10".
        if (progress.total > 0)
            title += QStringLiteral(": image %1 of %2").arg(progress.done).arg(progress.total);
    }
    owner_->setWindowTitle(title);
    if (!inputBlocker_) {
        inputBlocker_ = new InputBlocker(owner_);
        qApp->installEventFilter(inputBlocker_);
    }
    // Runs before the filter is removed, also on the last call, so that clicks still queued from
    // the run are dropped and not delivered afterwards.
    pumpWithoutInput();
    if (progress.stage.empty()) {
        qApp->removeEventFilter(inputBlocker_);
        delete inputBlocker_;
        inputBlocker_ = nullptr;
    }
}

// Handles pending events for at most about 50 ms, which bounds what one progress report costs the
// run.
void QtDesktop::pumpWithoutInput() { QApplication::processEvents(QEventLoop::AllEvents, 50); }

} // namespace kestrim::gui
