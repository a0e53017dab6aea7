/*
 * Lays out a fixed-size splash window from the model's pictures and plays its animation. The timer
 * calls tick(), which advances the model and then either closes the window or has refresh() show
 * the spark frames that are now visible. Positions are set once in the constructor; later ticks
 * change only visibility.
 */
#include "ui/qt/splash/SplashView.h"
#include "ui/qt/common/QtText.h"

#include "ui/qt/common/Artwork.h"
#include "ui/qt/common/ModelTimer.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>

namespace kestrim::gui {
namespace {
void place(QWidget* widget, const Picture& at) {
    widget->setGeometry(at.left, at.top, at.width, at.height);
}

} // namespace

SplashView::SplashView(SplashModel& model, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), model_(model) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(qs(model_.caption));
    setFixedSize(199, 372);
    // Qt deletes the view once it has closed, so it must be created with new and not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    grey.setColor(QPalette::WindowText, Qt::black);
    setPalette(grey);
    setAutoFillBackground(true);

    QLabel* back = pictureLabel(this, QStringLiteral("picBack"), QStringLiteral("Kestrim artwork"),
                                QStringLiteral("splash.png"));
    place(back, model_.picBack);
    const QString sparkNames[] = {QStringLiteral("picSplash1"), QStringLiteral("picsplash2"),
                                  QStringLiteral("picsplash3")};
    // The sparks are children of the artwork label, so their positions count from its corner.
    // Index 0 loads spark1.png.
    for (std::size_t i = 0; i < sparks_.size(); ++i) {
        sparks_[i] = pictureLabel(back, sparkNames[i], QStringLiteral("Sparks"),
                                  QStringLiteral("spark%1.png").arg(i + 1));
        place(sparks_[i], *model_.sparks()[i]);
    }

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    place(panel, model_.SSPanel1);
    auto* notice = new QLabel(qs(model_.notice.caption), panel);
    notice->setObjectName(QStringLiteral("lblNotice"));
    notice->setAccessibleName(notice->text());
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    QFont small = notice->font();
    small.setPixelSize(10);
    notice->setFont(small);
    // Centres the notice in the panel: (200 - 186) / 2 leaves 7 pixels on either side.
    notice->setGeometry((model_.SSPanel1.width - 186) / 2, 8, 186, 69);
    auto* version = new QLabel(panel);
    version->setObjectName(QStringLiteral("lblVersion"));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    version->setFont(bold);
    version->setAlignment(Qt::AlignCenter);
    // The top is the notice's top and height plus a gap of 8, which makes 85; the left is (200 -
    // 105) / 2, cut to 47.
    version->setGeometry((model_.SSPanel1.width - 105) / 2, 8 + 69 + 8, 105, 15);

    // open() writes the version caption, so it has to run before the label reads it.
    model_.open();
    version->setText(qs(model_.lblVersion.caption));
    version->setAccessibleName(version->text());
    // Must exist before the refresh() below, which uses timer_.
    timer_ = new ModelTimer(
        model_.timer, [this] { tick(); }, this);
    refresh();
}

void SplashView::tick() {
    model_.timerTick();
    // Asked after the tick, because that same tick may have handed over to the main window.
    if (model_.closed())
        close();
    else
        refresh();
}

void SplashView::refresh() {
    for (std::size_t i = 0; i < sparks_.size(); ++i)
        sparks_[i]->setVisible(model_.sparks()[i]->visible);
    timer_->follow();
}

void SplashView::showEvent(QShowEvent* event) {
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        // Centres on the whole screen, task bar included. A 1920 by 1080 screen at the origin
        // gives 860, 354; area.x() and area.y() keep the window on its own screen when that starts
        // elsewhere.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    QWidget::showEvent(event);
}

} // namespace kestrim::gui
