/*
 * Draws an animated credits window whose positions, texts and timing come from its model. Two
 * ModelTimers and the exit button call model handlers through forward(), which then either closes
 * the window or copies the whole model state into the widgets with refresh(). Closing deletes the
 * view, so a later show builds a new one and opens the model again.
 */
#include "ui/qt/credits/CreditsView.h"
#include "ui/qt/common/QtText.h"

#include "ui/qt/common/Artwork.h"
#include "ui/qt/common/ModelTimer.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace kestrim::gui {
namespace {
void place(QWidget* widget, const Picture& at) {
    widget->setGeometry(at.left, at.top, at.width, at.height);
    widget->setVisible(at.visible);
}

// Used both to measure a name for the model and to show it, so the measured size fits the label's
// text.
QFont nameFont(int points) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setPointSize(points);
    return font;
}

} // namespace

// Builds the widgets, then opens the model, then makes the timers. The view and its timers keep
// references into the model, which must outlive them.
CreditsView::CreditsView(CreditsWindowModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      model_(model) {
    setObjectName(QStringLiteral("frmEgg"));
    setWindowTitle(qs(model_.caption));
    setFixedSize(403, 349);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(64, 64, 64));
    dark.setColor(QPalette::WindowText, Qt::white);
    setPalette(dark);
    setAutoFillBackground(true);

    picBox_ = new QWidget(this);
    picBox_->setObjectName(QStringLiteral("picBox"));
    nameBox_ = new QWidget(picBox_);
    nameBox_->setObjectName(QStringLiteral("nameBox"));
    name_ = new QLabel(nameBox_);
    name_->setObjectName(QStringLiteral("lblName"));
    for (std::size_t i = 0; i < heads_.size(); ++i)
        heads_[i] = pictureLabel(picBox_, QStringLiteral("picHead%1").arg(i), QStringLiteral("Head"),
                                 QStringLiteral("head%1.png").arg(i));
    hand_ =
        pictureLabel(picBox_, QStringLiteral("picHand"), QStringLiteral("Hand"), QStringLiteral("hand.png"));
    yoink_ = pictureLabel(picBox_, QStringLiteral("picYoink"), QStringLiteral("Yoink!"),
                          QStringLiteral("yoink.png"));

    auto* notice = new QLabel(qs(model_.notice.caption), this);
    notice->setObjectName(QStringLiteral("lblNotice"));
    notice->setAccessibleName(notice->text());
    notice->setWordWrap(true);
    notice->setGeometry(12, 252, 250, 84);
    exit_ = new QPushButton(qs(model_.btnexit.caption), this);
    exit_->setObjectName(QStringLiteral("btnexit"));
    exit_->setAccessibleName(exit_->text());
    exit_->setGeometry(276, 296, 115, 30);
    connect(exit_, &QPushButton::clicked, this, [this] { forward(&CreditsWindowModel::exitClick); });

    setAttribute(Qt::WA_DeleteOnClose);
    // Set before open(), so that the model can measure text from the start.
    model_.setMeasure([](const std::string& text, int points) {
        const QSize size = QFontMetrics(nameFont(points)).size(Qt::TextSingleLine, qs(text));
        return std::pair{size.width(), size.height()};
    });
    model_.open();
    showTimer_ = new ModelTimer(
        model_.Timer2, [this] { forward(&CreditsWindowModel::timerTick); }, this);
    exitTimer_ = new ModelTimer(
        model_.exitTimer, [this] { forward(&CreditsWindowModel::exitTick); }, this);
    // Comes after both timers are made, since refresh() calls follow() on them.
    refresh();
}

void CreditsView::forward(void (CreditsWindowModel::*handler)()) {
    (model_.*handler)();
    // A handler may have closed the model; close() then reaches closeEvent, which calls the
    // model's close() once more.
    if (model_.closed())
        close();
    else
        refresh();
}

void CreditsView::refresh() {
    place(picBox_, model_.picBox);
    place(nameBox_, model_.nameBox);
    const NameLabel& label = model_.nameLabel;
    name_->setText(qs(label.caption));
    name_->setAccessibleName(name_->text());
    name_->setFont(nameFont(label.points));
    QPalette ink = name_->palette();
    ink.setColor(QPalette::WindowText, QColor(label.colour.red, label.colour.green, label.colour.blue));
    name_->setPalette(ink);
    name_->setGeometry(label.left, label.top, label.width, label.height);
    name_->setVisible(label.visible);
    for (std::size_t i = 0; i < heads_.size(); ++i)
        place(heads_[i], model_.picHead[i]);
    place(hand_, model_.picHand);
    // Siblings made later lie on top, so the hand is raised above the picture made after it.
    hand_->raise();
    place(yoink_, model_.picYoink);
    exit_->setEnabled(model_.btnexit.enabled);
    // Following here lets a timer that a handler switched on or off take effect at once, not just
    // after a tick.
    showTimer_->follow();
    exitTimer_->follow();
}

// Also runs when the user closes the window by its title bar, so the model learns of it.
void CreditsView::closeEvent(QCloseEvent* event) {
    model_.close();
    event->accept();
}

void CreditsView::hideEvent(QHideEvent* event) {
    // Closed by the program (as it ends): the next opening makes a fresh window.
    if (!event->spontaneous() && !model_.isOpen())
        deleteLater();
    QWidget::hideEvent(event);
}

void CreditsView::showEvent(QShowEvent* event) {
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        // Centres on the full screen: at 1920 by 1080 from the origin, the 403 by 349 window goes
        // to 758, 365.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    QWidget::showEvent(event);
}

} // namespace kestrim::gui
