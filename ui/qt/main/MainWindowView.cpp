#include "ui/qt/main/MainWindowView.h"
#include "ui/qt/common/QtText.h"

#include "ui/qt/common/EventHook.h"
#include "ui/qt/common/ImageView.h"
#include "ui/qt/common/ModelChanges.h"
#include "ui/qt/main/LogoStrip.h"
#include "ui/qt/main/PipeStrip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QApplication>
#include <QProgressBar>
#include <QStackedWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kestrim::gui {
namespace {
// The model's focus names of the controls whose focus it follows.
const char* const focusNames[] = {"txtsavedir", "txtmarksize", "txtOther", "txtother2", "cmbSpeed", "lstImages"};

bool tracksFocus(const QString& name) {
    for (const char* n : focusNames)
        if (name == QLatin1String(n))
            return true;
    return false;
}

constexpr const char* selectionsShown = "kestrimSelectionsShown";

// The box's text and state; a selection made from code is applied once, so that the user's own
// typing and cursor moves are left alone afterwards.
void showText(QLineEdit* box, const TextBox& state) {
    if (box->text() != qs(state.text))
        box->setText(qs(state.text));
    box->setEnabled(state.enabled);
    box->setVisible(state.visible);
    if (box->property(selectionsShown).toUInt() != state.selections) {
        box->setProperty(selectionsShown, state.selections);
        box->setSelection(static_cast<int>(state.selectionStart), static_cast<int>(state.selectionLength));
    }
}

// Enter on a focused push button presses it, as the platform's own buttons do.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* button = qobject_cast<QPushButton*>(watched);
            if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                button->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Arrow keys move through an option group as on the original system: the next option takes the
// focus first and is then clicked, so that its handler may move the focus on (as "Other" does).
class OptionArrows : public QObject {
public:
    OptionArrows(QRadioButton* const* options, int count, QObject* parent)
        : QObject(parent), options_(options, options + count) {
        for (QRadioButton* option : options_)
            option->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int step = (key == Qt::Key_Down || key == Qt::Key_Right) ? 1
                         : (key == Qt::Key_Up || key == Qt::Key_Left)  ? -1
                                                                       : 0;
        const auto at = std::find(options_.begin(), options_.end(), watched);
        if (step == 0 || at == options_.end())
            return QObject::eventFilter(watched, event);
        const int count = static_cast<int>(options_.size());
        const int index = (static_cast<int>(at - options_.begin()) + step + count) % count;
        QRadioButton* next = options_[static_cast<std::size_t>(index)];
        next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        next->click();
        return true;
    }

private:
    std::vector<QRadioButton*> options_;
};

} // namespace

MainWindowView::MainWindowView(MainWindowModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(qs(model_.caption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The window opens at its classic size, which is also the least it takes: growing it gives the
    // room to the list and the previews.
    resize(481, 433);
    setMinimumSize(481, 433);
    setAcceptDrops(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    // Greyed captions stay readable on the grey window while a run holds the controls.
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        grey.setColor(QPalette::Disabled, role, QColor(112, 112, 112));
    setPalette(grey);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    top->addWidget(buildToolbar());
    top->addStretch();
    pipe_ = new PipeStrip(model_.animation);
    top->addWidget(pipe_, 0, Qt::AlignTop);
    layout->addLayout(top);

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(buildStandardTab(), qs(model_.SSTab1.tab(0).caption));
    tabs_->addTab(buildAdvancedTab(), qs(model_.SSTab1.tab(1).caption));
    tabs_->addTab(buildManualTab(), qs(model_.SSTab1.tab(2).caption));
    for (int i = 0; i < tabs_->count(); ++i) {
        tabs_->widget(i)->setPalette(grey);
        tabs_->widget(i)->setAutoFillBackground(true);
    }
    layout->addWidget(tabs_, 1);
    // The page has changed: the model hears of the tab first, then of the focus that the change
    // moved, whose lost-focus check may choose yet another tab.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (refreshing_)
            return;
        tabShown_ = tabs_->currentIndex();
        const std::optional<std::string> moved = std::exchange(focusMovedByPageChange_, std::nullopt);
        forward([&] {
            model_.SSTab1.select(tabs_->currentIndex());
            if (moved && !model_.busy())
                model_.setFocus(*moved);
        });
    });

    piclogo_ = new LogoStrip;
    piclogo_->setObjectName(QStringLiteral("piclogo"));
    layout->addWidget(piclogo_, 0, Qt::AlignHCenter);
    connect(piclogo_, &LogoStrip::released, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers m) {
        const MouseButton button = b == Qt::RightButton ? MouseButton::Right
                                   : b == Qt::LeftButton ? MouseButton::Left
                                                         : MouseButton::Middle;
        const KeyModifiers mods{m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
                                m.testFlag(Qt::AltModifier)};
        forward([&] { model_.logoMouseUp(button, mods); });
    });
    connect(lstImages_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!refreshing_)
            model_.standard.lstImagesSelectionChange(lstImagesSync_->readSelection());
    });
    connectFocusTracking();
    leaveFileDragsToTheWindow();
    // A handler of another window may change this one (the chooser fills the save box).
    connect(&ModelChanges::instance(), &ModelChanges::changed, this, [this] {
        if (!refreshing_ && !model_.closed())
            refresh();
    });
    new OptionArrows(rbJpeg_, 5, this);
    new OptionArrows(rbcompress_, 5, this);
    auto* enterPresses = new EnterPressesButton(this);
    for (QPushButton* button : findChildren<QPushButton*>())
        button->installEventFilter(enterPresses);
}

QWidget* MainWindowView::buildToolbar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("Toolbar1"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogOpenButton, QStyle::SP_FileDialogDetailedView,
                                            QStyle::SP_DialogHelpButton, QStyle::SP_DialogCloseButton,
                                            QStyle::SP_BrowserReload};
    for (int i = 0; i < 5; ++i) {
        const ToolButton& entry = model_.Toolbar1[static_cast<std::size_t>(i)];
        auto* button = new QToolButton;
        toolbar_[i] = button;
        button->setObjectName(QStringLiteral("Toolbar1_%1").arg(i + 1));
        button->setText(qs(entry.caption));
        button->setToolTip(qs(entry.tooltip));
        button->setAccessibleName(qs(entry.spokenName.empty() ? entry.caption : entry.spokenName));
        button->setIcon(style()->standardIcon(icons[i]));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        if (i == 0) {
            // The arrow beside Open offers the sites opened last.
            recentMenu_ = named(new QMenu(button), "mnuRecent");
            recentMenu_->setTitle(QStringLiteral("Recent Sites"));
            recentMenu_->setAccessibleName(QStringLiteral("Recent Sites"));
            button->setMenu(recentMenu_);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            // From the keyboard as a list box drops down: Alt+Down or F4 on the focused button.
            button->installEventFilter(new EventHook(button, [button](QObject*, QEvent* event) {
                if (event->type() != QEvent::KeyPress)
                    return false;
                const auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() != Qt::Key_F4 && !(key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier))
                    return false;
                button->showMenu();
                return true;
            }));
            connect(recentMenu_, &QMenu::aboutToShow, this, [this] {
                forward([&] { model_.refreshRecentSites(); });
                fillRecentMenu();
            });
        }
        row->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, i] { forward([&] { model_.toolbarClick(i + 1); }); });
    }
    return bar;
}

void MainWindowView::connectFocusTracking() {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (refreshing_ || !now || now->window() != this)
            return;
        QWidget* named = now;
        while (named && !tracksFocus(named->objectName()) && named != this)
            named = named->parentWidget();
        const std::string name =
            (named && named != this) ? named->objectName().toStdString() : now->objectName().toStdString();
        // The tab control moves the focus (off the page it hides, onto the page it shows) while
        // it is still changing pages: the model is told when the change is done, as a refresh now
        // would put back the model's tab in the middle of the change and leave one tab's header
        // over another's page.
        if (tabs_->currentIndex() != tabShown_) {
            focusMovedByPageChange_ = name;
            return;
        }
        focusMovedByPageChange_.reset();
        // At once: the box left behind runs its lost-focus check before the click that moved the
        // focus reaches its own handler. A run repaints the window mid-way; the focus stays
        // where the run found it.
        if (!model_.busy())
            forward([&] { model_.setFocus(name); });
    });
}

void MainWindowView::forward(const std::function<void()>& handler) {
    struct Underway {
        int& count;
        explicit Underway(int& c) : count(++c) {}
        ~Underway() { --count; }
    } underway(forwarding_);
    handler();
    if (model_.closed()) {
        close();
        return;
    }
    ModelChanges::instance().announce();
}

void MainWindowView::refresh() {
    refreshing_ = true;
        for (int i = 0; i < 3; ++i)
        tabs_->setTabVisible(i, model_.SSTab1.tab(i).visible);
    for (int i = 0; i < 3; ++i)
        tabs_->setTabEnabled(i, model_.SSTab1.tab(i).enabled);
    // The model's tab, once it has chosen another: a refresh while the user's click changes the
    // page (a box left behind answers the focus leaving it) leaves that change alone.
    if (model_.SSTab1.selected() != tabShown_) {
        tabShown_ = model_.SSTab1.selected();
        tabs_->setCurrentIndex(tabShown_);
    }
    // Before anything is shown: the room of a page just brought up decides the previews' scale.
    tellPreviewRoom();

    lstImagesSync_->show(model_.standard.lstImages, model_.standard.lineBytes);

    showText(txtmarksize_, model_.standard.txtmarksize);
    if (cmbSpeed_->count() != static_cast<int>(model_.standard.cmbSpeed.items.size())) {
        cmbSpeed_->clear();
        for (const auto& item : model_.standard.cmbSpeed.items)
            cmbSpeed_->addItem(qs(item));
    }
    if (cmbSpeed_->currentText() != qs(model_.standard.cmbSpeed.text))
        cmbSpeed_->setCurrentText(qs(model_.standard.cmbSpeed.text));
    lbldowntime_->setText(qs(model_.standard.lbldowntime.caption));
    lblSize_->setText(qs(model_.standard.lblSize.caption));
    btnKestrim_->setEnabled(model_.standard.btnKestrim.enabled);
    btnManual_->setEnabled(model_.standard.btnManual.enabled);
    btnReport_->setEnabled(model_.btnReport.enabled);
    showWork();

    chklowsrc_->setChecked(model_.advanced.chklowsrc.checked);
    chkreplaceimage_->setChecked(model_.advanced.chkreplaceimage.checked);
    chkremoveimages_->setChecked(model_.advanced.chkremoveimages.checked);
    chkoverwritehtml_->setChecked(model_.advanced.chkoverwritehtml.checked);
    for (int i = 0; i < 5; ++i) {
        rbJpeg_[i]->setText(qs(model_.advanced.rbJpeg.captions[static_cast<std::size_t>(i)]));
        rbJpeg_[i]->setChecked(model_.advanced.rbJpeg.selected == i);
        rbcompress_[i]->setText(qs(model_.manual.rbcompress.captions[static_cast<std::size_t>(i)]));
        rbcompress_[i]->setChecked(model_.manual.rbcompress.selected == i);
    }
    showText(txtOther_, model_.advanced.txtOther);
    showText(txtsavedir_, model_.advanced.txtsavedir);
    lblsavedir_->setEnabled(model_.advanced.lblsavedir.enabled);
    showText(txtother2_, model_.manual.txtother2);
    btnnext_->setEnabled(model_.manual.btnnext.enabled);
    btnSaveImage_->setEnabled(model_.manual.btnSaveImage.enabled);
    previewChoice_->setVisible(model_.manual.rbpreviewVisible);
    for (int i = 0; i < 3; ++i) {
        const auto& option = model_.manual.rbpreview[static_cast<std::size_t>(i)];
        rbpreview_[i]->setChecked(option.selected);
        rbpreview_[i]->setEnabled(option.enabled);
    }
    lblnextgen_->setText(qs(model_.manual.lblnextgen.caption));
    chkactualsize_->setChecked(model_.manual.chkactualsize.checked);
    lblzoom_->setText(qs(model_.manual.lblzoom.caption));
    const Label* orig[] = {&model_.manual.lblorigsize, &model_.manual.lblorigheight, &model_.manual.lblorigwidth};
    const Label* comp[] = {&model_.manual.lblnewsize, &model_.manual.lblnewheight, &model_.manual.lblnewwidth};
    for (int i = 0; i < 3; ++i) {
        origLabels_[i]->setText(qs(orig[i]->caption));
        newLabels_[i]->setText(qs(comp[i]->caption));
    }
    showPreviews();
    pipe_->refresh();
    piclogo_->update();

    if (QWidget* target = findChild<QWidget*>(qs(model_.focus())); target && !target->hasFocus())
        target->setFocus();
    refreshing_ = false;
}

// While long work goes on its progress and Cancel stand where the start buttons are, and every
// other control waits, greyed, for its end.
void MainWindowView::showWork() {
    const StandardTab& standard = model_.standard;
    const bool working = standard.working();
    startsOrWork_->setCurrentIndex(working ? 1 : 0);
    prgWork_->setRange(0, standard.prgWork.maximum);
    prgWork_->setValue(standard.prgWork.value);
    prgWork_->setFormat(qs(standard.prgWork.text));
    btnCancel_->setText(qs(standard.btnCancel.caption));
    btnCancel_->setEnabled(working && standard.btnCancel.enabled);
    for (int i = 0; i < 5; ++i)
        toolbar_[i]->setEnabled(!working && model_.toolbarEnabled(i + 1));
    for (QWidget* control : std::initializer_list<QWidget*>{lstImages_, txtmarksize_, btnClear_, cmbSpeed_})
        control->setEnabled(!working);
    btnViewSite_->setEnabled(!working && model_.btnViewSite.enabled);
    for (int i = 0; i < tabs_->count(); ++i)
        if (i != tabs_->currentIndex())
            tabs_->setTabEnabled(i, !working && model_.SSTab1.tab(i).enabled);
}

// Both views at the size their engines draw their pictures at, each scrolled to where its engine
// draws the picture.
void MainWindowView::showPreviews() {
    const imaging::ImagingEngine* engines[] = {&model_.manual.Lead1, &model_.manual.Lead2};
    ImageView* views[] = {lead1_, lead2_};
    QScrollArea* areas[] = {lead1Area_, lead2Area_};
    for (int i = 0; i < 2; ++i) {
        views[i]->showEngineImage();
        areas[i]->horizontalScrollBar()->setValue(static_cast<int>(std::lround(-engines[i]->ViewLeft)));
        areas[i]->verticalScrollBar()->setValue(static_cast<int>(std::lround(-engines[i]->ViewTop)));
    }
}

void MainWindowView::tellPreviewRoom() {
    const QSize original = lead1Area_->maximumViewportSize();
    const QSize compressed = lead2Area_->maximumViewportSize();
    model_.manual.previewResized(std::min(original.width(), compressed.width()),
                                 std::min(original.height(), compressed.height()));
}

void MainWindowView::showEvent(QShowEvent* event) {
    // Centred once, as it first opens: a window the user moved or maximised stays where it is.
    QScreen* screen = this->screen();
    if (!centred_ && screen) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
        centred_ = true;
    }
    QWidget::showEvent(event);
    if (!pathToOpen_.empty()) {
        // After the show has been handled, so that the opening's messages stand over the window.
        QTimer::singleShot(0, this, [this, path = std::move(pathToOpen_)] {
            forward([&] { model_.openPathClick(path); });
        });
        pathToOpen_.clear();
    }
}

void MainWindowView::openWhenShown(const std::string& hostPath) { pathToOpen_ = hostPath; }

void MainWindowView::closeEvent(QCloseEvent* event) {
    model_.saveAndExit();
    event->accept();
    // The program ends with its main window: the secondary windows close with it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
}

} // namespace kestrim::gui
