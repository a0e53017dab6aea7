/*
 * Builds a window of check boxes, each with an explanation under it, and ties them to the model.
 * addChoice records each widget beside its model box in boxes_, and refresh walks that list to
 * copy the model's state to the screen. In the other direction a click writes straight into the
 * model's box, while the buttons, Escape and the close box run the model's handlers through
 * forward. The view keeps a reference to the model and pointers into it, so the model must outlive
 * the window.
 */
#include "ui/qt/modern/ModernChoicesWindowView.h"
#include "ui/qt/common/QtText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrim::gui {

ModernChoicesWindowView::ModernChoicesWindowView(ModernChoicesWindowModel& model, QWidget* owner)
    : SecondaryWindowView(QString::fromLatin1(model.formName().data(), static_cast<qsizetype>(model.formName().size())),
                          owner),
      model_(model) {
    setWindowTitle(qs(model_.caption));
    auto* layout = new QVBoxLayout(this);
    // The order of these calls is the order on the screen. Each holder comes back without a
    // parent; the layout hands it to this window, which then owns it.
    layout->addWidget(addChoice(model_.chkProgressive, model_.lblProgressive, "chkProgressive"));
    layout->addWidget(addChoice(model_.chkLazy, model_.lblLazy, "chkLazy"));
    layout->addWidget(addChoice(model_.chkFit, model_.lblFit, "chkFit"));
    layout->addWidget(addChoice(model_.chkGuard, model_.lblGuard, "chkGuard"));
    layout->addWidget(addChoice(model_.chkReport, model_.lblReport, "chkReport"));
    layout->addWidget(addChoice(model_.chkWebp, model_.lblWebp, "chkWebp"));
    layout->addWidget(addChoice(model_.chkAvif, model_.lblAvif, "chkAvif"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* okay = new QPushButton(qs(model_.btnOkay.caption));
    okay->setObjectName(QStringLiteral("btnOkay"));
    okay->setAccessibleName(spoken(model_.btnOkay.caption));
    okay->setDefault(true);
    auto* cancel = new QPushButton(qs(model_.btnCancel.caption));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAccessibleName(spoken(model_.btnCancel.caption));
    for (QPushButton* button : {okay, cancel}) {
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(okay, &QPushButton::clicked, this, [this] { forward([&] { model_.okClick(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { forward([&] { model_.cancelClick(); }); });
    setFixedWidth(460);
    // boxes_ is filled by the addChoice calls above, so an earlier refresh would leave boxes
    // unset.
    refresh();
}

// The box, and under it its explanation, indented.
QWidget* ModernChoicesWindowView::addChoice(CheckBox& box, const Label& explanation, const char* name) {
    auto* check = new QCheckBox(qs(box.caption));
    check->setObjectName(QString::fromLatin1(name));
    check->setAccessibleName(qs(box.caption));
    check->setAccessibleDescription(qs(explanation.caption));
    // Only as wide as its caption: a click beside the caption would reach the box but not tick it.
    check->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The model's box changes at the click itself, not at btnOkay. Qt emits clicked for user
    // actions but not for setChecked, so refresh does not write back into the model through here.
    connect(check, &QCheckBox::clicked, this, [this, &box](bool on) { forward([&] { box.checked = on; }); });
    boxes_.emplace_back(check, &box);
    auto* label = new QLabel(qs(explanation.caption));
    // The suffix keeps the two object names apart: chkLazy names the box and chkLazyExplanation
    // its text.
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Explanation"));
    label->setAccessibleName(qs(explanation.caption));
    label->setWordWrap(true);
    label->setContentsMargins(24, 0, 0, 6);
    label->setBuddy(check);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(check);
    column->addWidget(label);
    return holder;
}

void ModernChoicesWindowView::refresh() {
    setRefreshing(true);
    for (const auto& [check, box] : boxes_)
        check->setChecked(box->checked);
    setRefreshing(false);
}

void ModernChoicesWindowView::closeEvent(QCloseEvent* event) {
    // The model may already have ended through one of the buttons; cancelClick must then not run
    // on top of that. The event is accepted either way, so the window closes.
    if (model_.isOpen())
        forward([&] { model_.cancelClick(); });
    event->accept();
}

void ModernChoicesWindowView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Returning here keeps the key from the base class, so one press of Escape cancels once.
        forward([&] { model_.cancelClick(); });
        return;
    }
    SecondaryWindowView::keyPressEvent(event);
}

} // namespace kestrim::gui
