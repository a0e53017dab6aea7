/*
 * Paints the splash picture and the three transparent spark overlays that belong on top of it.
 * Everything is placed in the artwork's 200 by 254 coordinates, the spark targets included;
 * sparkFrames shifts each overlay by its origin. The electrode point ties the two together, as the
 * ball is painted around it and the bolts start from it. The splash is built from back to front,
 * so the order of the calls matters.
 */
#include "tools/artwork/Noise.h"
#include "tools/artwork/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <vector>

namespace kestrim::artwork {
namespace {

// Where the sparks start: the electrode at the artwork's left edge.
const QPointF electrode(13, 76);

// The targets are points in the artwork, not in the frame. Whatever falls outside origin and size
// is cut off.
struct SparkFrame {
    QPoint origin; // the frame's place in the artwork
    QSize size;
    std::vector<QPointF> targets;
};

// In the first frame the target (98, 50) lands at (98, 12) of the image and the electrode at (13,
// 38). Its bolts end on the left edge of the page that drawPage puts at x 98. A changed origin
// leaves the bolts where they are in the artwork and only moves the window onto them.
const SparkFrame sparkLayout[3] = {
    {{0, 38}, {99, 72}, {{98, 50}, {98, 92}}},
    {{-1, 23}, {119, 78}, {{114, 30}, {110, 66}, {64, 98}}},
    {{2, 45}, {91, 68}, {{92, 106}, {92, 68}}},
};

void drawBackground(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 254);
    sky.setColorAt(0, QColor(8, 18, 52));
    sky.setColorAt(0.55, QColor(22, 34, 92));
    sky.setColorAt(1, QColor(52, 18, 74));
    p.fillRect(0, 0, 200, 254, sky);
    // A faint circuit grid.
    p.setPen(QPen(QColor(90, 130, 220, 40), 1));
    for (int x = 10; x < 200; x += 16)
        p.drawLine(x, 0, x, 254);
    for (int y = 6; y < 254; y += 16)
        p.drawLine(0, y, 200, y);
    Noise noise(7);
    for (int i = 0; i < 40; ++i) {
        // The stars keep to the upper 140 rows, and their opacity varies from 60 to 209.
        const QPointF star(noise.unit() * 200, noise.unit() * 140);
        p.setPen(QPen(QColor(200, 220, 255, 60 + static_cast<int>(noise.unit() * 150)), 1));
        p.drawPoint(star);
    }
}

void drawElectrode(QPainter& p) {
    QLinearGradient rod(0, 0, 8, 0);
    rod.setColorAt(0, QColor(90, 70, 30));
    rod.setColorAt(0.5, QColor(230, 200, 120));
    rod.setColorAt(1, QColor(90, 70, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(rod);
    p.drawRect(QRectF(2, 82, 7, 60));
    p.setBrush(QColor(60, 60, 70));
    // The base starts left of the picture, so its left corners are cut off and it seems to come in
    // from outside.
    p.drawRoundedRect(QRectF(-4, 136, 20, 10), 3, 3);
    QRadialGradient ball(electrode + QPointF(-3, -3), 11);
    ball.setColorAt(0, QColor(255, 245, 200));
    ball.setColorAt(0.4, QColor(220, 180, 90));
    ball.setColorAt(1, QColor(110, 80, 30));
    p.setBrush(ball);
    // Painted after the rod, whose top at y 82 disappears under the ball, which reaches down to
    // 85.
    p.drawEllipse(electrode, 9, 9);
}

void drawPage(QPainter& p) {
    // A web page, about to be made lighter.
    const QRectF page(98, 24, 80, 98);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(page.translated(3, 3), 3, 3);
    p.setBrush(QColor(246, 246, 250));
    p.drawRoundedRect(page, 3, 3);
    p.setBrush(QColor(70, 110, 200));
    p.drawRoundedRect(QRectF(page.left(), page.top(), page.width(), 9), 3, 3);
    // Squares off the lower corners of the title bar, so that only the upper ones stay round like
    // the page's.
    p.drawRect(QRectF(page.left(), page.top() + 5, page.width(), 4));
    p.setBrush(QColor(255, 255, 255));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(page.left() + 6 + i * 6, page.top() + 4.5), 1.6, 1.6);
    // A picture: hills under a sun.
    const QRectF picture(page.left() + 6, page.top() + 15, 38, 28);
    QLinearGradient air(picture.topLeft(), picture.bottomLeft());
    air.setColorAt(0, QColor(120, 190, 250));
    air.setColorAt(1, QColor(200, 230, 255));
    p.setBrush(air);
    p.drawRect(picture);
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(QPointF(picture.right() - 9, picture.top() + 8), 4.5, 4.5);
    QPainterPath hills;
    hills.moveTo(picture.bottomLeft());
    hills.lineTo(picture.left(), picture.bottom() - 8);
    hills.quadTo(picture.left() + 12, picture.bottom() - 20, picture.left() + 22, picture.bottom() - 9);
    hills.quadTo(picture.left() + 30, picture.bottom() - 15, picture.right(), picture.bottom() - 7);
    hills.lineTo(picture.bottomRight());
    p.setBrush(QColor(60, 150, 70));
    p.drawPath(hills);
    // Text lines.
    p.setBrush(QColor(160, 165, 180));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(picture.right() + 4, picture.top() + 2 + i * 7, 20 - (i % 2) * 6, 2.5));
    // The remainder gives uneven line lengths without random numbers: 62, 49, 60, 47, 58 and 45.
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(page.left() + 6, picture.bottom() + 6 + i * 7, 62 - (i * 13) % 24, 2.5));
    // A second picture, smaller.
    p.setBrush(QColor(230, 120, 80));
    // Painted after the text because it covers the ends of the last two lines: the fifth runs to x
    // 162, and the picture begins at 146.
    p.drawRect(QRectF(page.left() + 48, page.bottom() - 22, 20, 15));
}

void drawTitle(QPainter& p) {
    QFont title = artFont(Face::Serif, 38, true);
    QPainterPath text;
    text.addText(0, 0, title, QStringLiteral("Kestrim"));
    const QRectF box = text.boundingRect();
    // Placing by the measured outline centres the word on x 100 and sets its lowest edge at y 184,
    // whichever font is found. The gold gradient below ends at that same height.
    text.translate(100 - box.center().x(), 182 - box.bottom() + 2);
    // Four faint strokes, 14, 10, 6 and 2 pixels wide, lie over one another, so the glow is
    // strongest next to the letters.
    for (int glow = 7; glow >= 1; glow -= 2) {
        p.setPen(QPen(QColor(120, 170, 255, 28), glow * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(text);
    }
    QLinearGradient gold(0, 150, 0, 184);
    gold.setColorAt(0, QColor(255, 250, 215));
    gold.setColorAt(0.5, QColor(255, 214, 90));
    gold.setColorAt(1, QColor(214, 140, 30));
    p.setPen(QPen(QColor(70, 40, 10), 1.2));
    p.setBrush(gold);
    p.drawPath(text);

    QFont sub = artFont(Face::Sans, 11);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(sub);
    p.setPen(QColor(200, 215, 255));
    p.drawText(QRectF(0, 190, 200, 16), Qt::AlignCenter, QStringLiteral("lighter web sites"));
}

void drawSizeBars(QPainter& p) {
    // Before and after: a heavy page and the same page slimmed.
    QFont small = artFont(Face::Sans, 9);
    p.setFont(small);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 80, 70));
    p.drawRoundedRect(QRectF(52, 217, 128, 8), 3, 3);
    p.setBrush(QColor(90, 210, 120));
    // 45 of 128 pixels is about 35%, which is what the -65% label says; bar and label have to
    // change together.
    p.drawRoundedRect(QRectF(52, 232, 45, 8), 3, 3);
    p.setPen(QColor(225, 230, 245));
    p.drawText(QRectF(0, 214, 46, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("before"));
    p.drawText(QRectF(0, 229, 46, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("after"));
    p.drawText(QRectF(102, 229, 80, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("-65%"));
}

} // namespace

QImage splashArtwork() {
    QImage image(200, 254, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The background comes first and covers the whole image, whose pixels are undefined until
    // then.
    drawBackground(p);
    drawPage(p);
    drawElectrode(p);
    drawTitle(p);
    drawSizeBars(p);
    return image;
}

std::array<QImage, 3> sparkFrames() {
    std::array<QImage, 3> frames;
    for (int f = 0; f < 3; ++f) {
        const SparkFrame& layout = sparkLayout[f];
        frames[static_cast<std::size_t>(f)] = transparentImage(layout.size.width(), layout.size.height());
        QPainter p(&frames[static_cast<std::size_t>(f)]);
        p.setRenderHint(QPainter::Antialiasing);
        // From here on the painter takes artwork coordinates, so electrode and targets are used as
        // they stand.
        p.translate(-layout.origin);
        QRadialGradient halo(electrode, 22);
        halo.setColorAt(0, QColor(200, 225, 255, 200));
        halo.setColorAt(1, QColor(120, 160, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(electrode, 22, 22);
        // Each bolt gets a seed of its own, 11 and 12, then 28 to 30, then 45 and 46, so that no
        // shape is repeated between frames.
        unsigned seed = 11 + static_cast<unsigned>(f) * 17;
        for (const QPointF& target : layout.targets)
            drawBolt(p, electrode, target, seed++, 0.22);
    }
    return frames;
}

} // namespace kestrim::artwork
