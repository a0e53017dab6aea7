/*
 * Builds the options window from three framed groups and a column of buttons, and keeps it in step
 * with the model. User actions go to the model's handlers through forward, and refresh copies the
 * model's values, enabled states and focus back to the widgets. Focus travels both ways by object
 * name: connectFocusTracking reports the name of the newly focused widget, and refresh looks up
 * the name the model holds. The refreshing flag keeps focus moves made by refresh itself from
 * being reported as the user's.
 */
#include "ui/qt/options/OptionsWindowView.h"
#include "ui/qt/common/QtText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrim::gui {
namespace {
// Option buttons that the model keeps apart; the group only stops a click from unchecking one.
QButtonGroup* pair(QWidget* parent, QRadioButton* a, QRadioButton* b) {
    // The parent owns the group, so it lives as long as the frame around the two buttons.
    auto* group = new QButtonGroup(parent);
    group->addButton(a);
    group->addButton(b);
    return group;
}

} // namespace

OptionsWindowView::OptionsWindowView(OptionsWindowModel& model, QWidget* owner)
    : SecondaryWindowView(
          QString::fromLatin1(model.formName().data(), static_cast<qsizetype>(model.formName().size())),
          owner),
      model_(model) {
    setWindowTitle(qs(model_.caption));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(buildAnimations(), 0, 0);
    grid->addWidget(buildAdvanced(), 0, 1);
    grid->addWidget(buildOpenDialog(), 1, 0);

    auto* buttons = new QVBoxLayout;
    btnModern_ = named(new QPushButton(qs(model_.btnModern.caption)), "btnModern");
    btnModern_->setAccessibleName(spoken(model_.btnModern.caption));
    buttons->addWidget(btnModern_, 0, Qt::AlignRight);
    buttons->addStretch();
    btnCancel_ = named(new QPushButton(qs(model_.btnCancel.caption)), "btnCancel");
    btnOkay_ = named(new QPushButton(qs(model_.btnOkay.caption)), "btnOkay");
    btnOkay_->setDefault(true);
    for (QPushButton* button : {btnCancel_, btnOkay_}) {
        button->setMinimumWidth(90);
        buttons->addWidget(button, 0, Qt::AlignRight);
    }
    grid->addLayout(buttons, 1, 1);
    connect(btnCancel_, &QPushButton::clicked, this, [this] { forward([&] { model_.cancelClick(); }); });
    connect(btnOkay_, &QPushButton::clicked, this, [this] { forward([&] { model_.okClick(); }); });
    connect(btnModern_, &QPushButton::clicked, this, [this] { forward([&] { model_.btnModernClick(); }); });
    connectFocusTracking();
    // The size is fixed only after the content is in place, because the hint comes from the
    // layout. expandedTo takes the larger value in each direction: a hint of 350 by 260 gives 370
    // by 260.
    setFixedSize(sizeHint().expandedTo(QSize(370, 233)));
    // refresh reaches into widgets from all three build methods, so they must have run before it.
    refresh();
}

QWidget* OptionsWindowView::buildAnimations() {
    auto* frame = new QGroupBox(QStringLiteral("Animations"));
    auto* layout = new QVBoxLayout(frame);
    chkSplash_ = named(new QCheckBox(qs(model_.chkSplash.caption)), "chkSplash");
    chkMain_ = named(new QCheckBox(qs(model_.chkMain.caption)), "chkMain");
    layout->addWidget(chkSplash_);
    layout->addWidget(chkMain_);
    // clicked carries the new state of the box and is not emitted by setChecked, so refresh does
    // not call the model's setters.
    connect(chkSplash_, &QCheckBox::clicked, this,
            [this](bool c) { forward([&] { model_.setSplashChecked(c); }); });
    connect(chkMain_, &QCheckBox::clicked, this,
            [this](bool c) { forward([&] { model_.setMainChecked(c); }); });
    return frame;
}

QWidget* OptionsWindowView::buildAdvanced() {
    auto* frame = new QGroupBox(QStringLiteral("Advanced "));
    auto* layout = new QVBoxLayout(frame);
    optAll_ = named(new QRadioButton(qs(model_.optAll.caption)), "optAll");
    optSelectedOnly_ = named(new QRadioButton(qs(model_.optSelectedOnly.caption)), "optSelectedOnly");
    pair(frame, optAll_, optSelectedOnly_);
    layout->addWidget(optAll_);
    layout->addWidget(optSelectedOnly_);
    // Qt also emits clicked when the option already chosen is clicked again, so the handler can
    // run with nothing to change.
    connect(optAll_, &QRadioButton::clicked, this, [this] { forward([&] { model_.optAllClick(); }); });
    connect(optSelectedOnly_, &QRadioButton::clicked, this,
            [this] { forward([&] { model_.optSelectedOnlyClick(); }); });
    return frame;
}

QWidget* OptionsWindowView::buildOpenDialog() {
    auto* frame = new QGroupBox(QStringLiteral("Open Dialog "));
    auto* layout = new QVBoxLayout(frame);
    optUseLastDir_ = named(new QRadioButton(qs(model_.optUseLastDir.caption)), "optUseLastDir");
    optUseDefault_ = named(new QRadioButton(qs(model_.optUseDefault.caption)), "optUseDefault");
    pair(frame, optUseLastDir_, optUseDefault_);
    layout->addWidget(optUseLastDir_);
    layout->addWidget(optUseDefault_);
    lblDefaultdir_ = named(new QLabel(qs(model_.lblDefaultdir.caption)), "lblDefaultdir");
    layout->addWidget(lblDefaultdir_);
    auto* row = new QHBoxLayout;
    txtDefaultdir_ = named(new QLineEdit, "txtDefaultdir");
    txtDefaultdir_->setAccessibleName(qs(model_.lblDefaultdir.caption));
    lblDefaultdir_->setBuddy(txtDefaultdir_);
    picGetdir_ = named(new QToolButton, "picGetdir");
    // The button shows only an icon, so the model's caption serves as its accessible name and
    // tooltip.
    picGetdir_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    picGetdir_->setAccessibleName(qs(model_.picGetdir.caption));
    picGetdir_->setToolTip(qs(model_.picGetdir.caption));
    row->addWidget(txtDefaultdir_, 1);
    row->addWidget(picGetdir_);
    layout->addLayout(row);
    connect(optUseLastDir_, &QRadioButton::clicked, this,
            [this] { forward([&] { model_.optUseLastDirClick(); }); });
    connect(optUseDefault_, &QRadioButton::clicked, this,
            [this] { forward([&] { model_.optUseDefaultClick(); }); });
    // textEdited reports only the user's edits; textChanged would also fire for the setText in
    // refresh and send the model its own text.
    connect(txtDefaultdir_, &QLineEdit::textEdited, this,
            [this](const QString& t) { forward([&] { model_.defaultDirChange(local(t)); }); });
    connect(picGetdir_, &QToolButton::clicked, this, [this] { forward([&] { model_.picGetdirClick(); }); });
    return frame;
}

void OptionsWindowView::connectFocusTracking() {
    // The signal covers the whole application, and its second widget is null when no widget of the
    // application gains the focus. Passing this as context ends the connection with the window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Only moves inside this window count: a message box or the chooser taking the focus
        // does not leave the box.
        if (refreshing() || !now || now->window() != this || !model_.isOpen())
            return;
        // The object name is the key the model stores, so a renamed widget must keep matching the
        // name the model uses.
        const std::string name = local(now->objectName());
        forward([&] { model_.setFocus(name); });
    });
}

void OptionsWindowView::refresh() {
    setRefreshing(true);
    chkSplash_->setChecked(model_.chkSplash.checked);
    chkMain_->setChecked(model_.chkMain.checked);
    // In an exclusive group Qt ignores unchecking the checked button. When the model moves from
    // optAll to optSelectedOnly, this line has no effect, and checking the other button in the
    // next line clears this one.
    optAll_->setChecked(model_.optAll.selected);
    optSelectedOnly_->setChecked(model_.optSelectedOnly.selected);
    optUseLastDir_->setChecked(model_.optUseLastDir.selected);
    optUseDefault_->setChecked(model_.optUseDefault.selected);
    lblDefaultdir_->setEnabled(model_.lblDefaultdir.enabled);
    // setText moves the cursor to the end, so equal text is left alone. With X typed between a and
    // b, both sides hold aXb and the cursor stays behind the X.
    if (txtDefaultdir_->text() != qs(model_.txtDefaultdir.text))
        txtDefaultdir_->setText(qs(model_.txtDefaultdir.text));
    txtDefaultdir_->setEnabled(model_.txtDefaultdir.enabled);
    picGetdir_->setEnabled(model_.picGetdir.enabled);
    // This comes after the enabling above because Qt gives no focus to a disabled widget: a text
    // box enabled in this same pass can then receive it. A name that matches no child leaves the
    // focus where it is.
    if (QWidget* target = findChild<QWidget*>(qs(model_.focus())); target && !target->hasFocus())
        target->setFocus();
    // The flag is cleared last, since setFocus can raise focusChanged before it returns.
    setRefreshing(false);
}

void OptionsWindowView::closeEvent(QCloseEvent* event) {
    // Closing counts as Cancel only while the model is still open, so a window closed after
    // btnOkay does not cancel as well.
    if (model_.isOpen())
        forward([&] { model_.cancelClick(); });
    event->accept();
}

} // namespace kestrim::gui
