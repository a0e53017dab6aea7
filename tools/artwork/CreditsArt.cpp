/*
 * Paints small pictures in code with Qt: a cartoon head in a calm and a startled state, a gloved
 * hand, a comic burst with a caption, and a logo strip. Coordinates are pixels of the finished
 * image, so changing an image size means moving the shapes too. Later shapes cover earlier ones,
 * and the head's helpers share one painter, so the order of calls matters. Pen and brush stay set
 * from one shape to the next until changed.
 */
#include "tools/artwork/Noise.h"
#include "tools/artwork/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace kestrim::artwork {
namespace {

const QColor outline(40, 28, 20);
const QColor skin(240, 196, 160);
const QColor hairColour(110, 62, 28);

void drawShoulders(QPainter& p) {
    QPainterPath shirt;
    shirt.moveTo(2, 128);
    shirt.quadTo(4, 108, 26, 104);
    shirt.lineTo(52, 104);
    shirt.quadTo(74, 108, 76, 128);
    shirt.closeSubpath();
    p.setPen(QPen(outline, 1.2));
    p.setBrush(QColor(60, 100, 180));
    p.drawPath(shirt);
    // The neck goes over the shirt and the collar over the foot of the neck; the face, drawn
    // later, hides its top.
    p.setBrush(skin);
    p.drawRect(QRectF(31, 92, 16, 14));
    QPainterPath collar;
    collar.moveTo(28, 104);
    collar.lineTo(39, 114);
    collar.lineTo(50, 104);
    p.setBrush(QColor(240, 240, 245));
    p.drawPath(collar);
}

void drawFace(QPainter& p, bool changed) {
    p.setPen(QPen(outline, 1.2));
    p.setBrush(skin);
    // The ears reach under the face, which starts at x = 9 and ends at 69, so only their outer
    // parts stay visible.
    p.drawEllipse(QRectF(3, 50, 9, 16));
    p.drawEllipse(QRectF(66, 50, 9, 16));
    // The centre of the light lies up and left of the face's own centre at (39, 62), which shades
    // the lower right. When changed, only the rim colour turns green.
    QRadialGradient face(QPointF(32, 50), 44);
    face.setColorAt(0, skin.lighter(108));
    face.setColorAt(1, changed ? QColor(170, 205, 150) : skin.darker(110));
    p.setBrush(face);
    p.drawEllipse(QRectF(9, 24, 60, 76));
}

void drawHair(QPainter& p, bool changed) {
    QPainterPath hair;
    if (!changed) {
        // The first two curves go over the top of the head from left to right, the last two come
        // back along the fringe to the starting point.
        hair.moveTo(9, 56);
        hair.cubicTo(4, 20, 30, 14, 44, 18);
        hair.cubicTo(62, 20, 76, 32, 69, 56);
        hair.cubicTo(64, 40, 52, 34, 40, 38);
        hair.cubicTo(28, 32, 14, 40, 9, 56);
    } else {
        // On end: a crown of spikes.
        hair.moveTo(9, 54);
        Noise noise(3);
        const int spikes = 9;
        // The count is inclusive, so ten spikes are drawn. Each adds a foot and a tip, and the
        // line to the next foot forms its right side.
        for (int i = 0; i <= spikes; ++i) {
            const double x = 8 + 62.0 * i / spikes;
            // The sine lifts the feet along the skull: 40 at the left end, about 26.2 at i = 4,
            // where x is about 35.6.
            const double base = 40 - 14 * std::sin(M_PI * i / spikes);
            hair.lineTo(x - 3, base);
            hair.lineTo(x + noise.signedUnit() * 4, base - 14 - noise.unit() * 12);
        }
        hair.lineTo(70, 54);
        // Returns along the forehead to the starting point, so the fill stays above the face.
        hair.cubicTo(62, 38, 20, 38, 9, 54);
    }
    p.setPen(QPen(outline, 1.2));
    p.setBrush(hairColour);
    p.drawPath(hair);
}

void drawFeatures(QPainter& p, bool changed) {
    p.setPen(QPen(outline, 1.4, Qt::SolidLine, Qt::RoundCap));
    const double eyeY = 60;
    for (double x : {28.0, 50.0}) {
        p.setBrush(Qt::white);
        const double r = changed ? 7.5 : 5.5;
        p.drawEllipse(QPointF(x, eyeY), r, changed ? r : 4.2);
        p.setBrush(QColor(40, 80, 140));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(x + (changed ? 0 : 1), eyeY + 0.5), changed ? 1.6 : 2.6, changed ? 1.6 : 2.6);
        // The pupil was filled without a pen. The brow needs the outline pen back, and so do the
        // next eye and the nose.
        p.setPen(QPen(outline, 1.4, Qt::SolidLine, Qt::RoundCap));
        // The nose and the smile are open paths and rely on this too: with a brush set, Qt would
        // fill them as if closed.
        p.setBrush(Qt::NoBrush);
        // Raises the brow's left end from y = 52 to 44 when changed.
        const double lift = changed ? 8 : 0;
        p.drawLine(QPointF(x - 6, eyeY - 8 - lift), QPointF(x + 6, eyeY - 9 - lift));
    }
    // Nose.
    QPainterPath nose;
    nose.moveTo(39, 62);
    nose.quadTo(35, 73, 40, 75);
    p.drawPath(nose);
    if (changed) {
        p.setBrush(QColor(90, 20, 20));
        p.drawEllipse(QPointF(39, 86), 6, 7.5);
        // The tongue ends at y = 92.5, just inside the mouth, which ends at 93.5.
        p.setBrush(QColor(220, 90, 100));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(39, 90), 3.5, 2.5);
    } else {
        QPainterPath smile;
        smile.moveTo(28, 82);
        smile.quadTo(39, 92, 51, 82);
        p.drawPath(smile);
        p.setPen(Qt::NoPen);
        // The cheeks are translucent, so the shading of the face shows through.
        p.setBrush(QColor(235, 140, 130, 110));
        p.drawEllipse(QPointF(22, 76), 5, 3);
        p.drawEllipse(QPointF(56, 76), 5, 3);
    }
}

} // namespace

QImage head(bool changed) {
    QImage image = transparentImage(78, 128);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Back to front: the face covers the neck, the hair covers the top of the face, and the
    // features come last so that raised brows are not hidden by the hair.
    drawShoulders(p);
    drawFace(p, changed);
    drawHair(p, changed);
    drawFeatures(p, changed);
    if (changed) {
        p.setPen(QPen(QColor(255, 240, 120), 1.6, Qt::SolidLine, Qt::RoundCap));
        // Two strokes on each side, mirrored about x = 39, the middle of the picture: 4 pairs with
        // 74, and 2 with 76.
        for (const auto& [a, b] : {std::pair{QPointF(4, 30), QPointF(10, 38)},
                                   {QPointF(74, 30), QPointF(68, 38)},
                                   {QPointF(2, 44), QPointF(8, 46)},
                                   {QPointF(76, 44), QPointF(70, 46)}})
            p.drawLine(a, b);
    }
    return image;
}

QImage hand() {
    // A white glove reaching left, fingers curled to grip.
    QImage image = transparentImage(24, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(250, 250, 250));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(1.5, 6.5 + i * 4.3, 10, 4.2), 2, 2);
    // The palm comes after the fingers and covers their right ends, from x = 7.5 to 11.5, so they
    // seem to grow out of it.
    p.drawRoundedRect(QRectF(7.5, 4.5, 11, 14), 4, 4);
    p.drawRoundedRect(QRectF(5.5, 1.5, 7, 4.5), 2, 2); // thumb
    p.setBrush(QColor(220, 220, 228));
    p.drawRoundedRect(QRectF(17.5, 5.5, 5.5, 12), 1.5, 1.5); // cuff
    return image;
}

QImage yoinkCaption() {
    QImage image = transparentImage(97, 41);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath burst;
    const QPointF centre(48.5, 20.5);
    const int points = 14;
    // Even steps are tips and odd steps the notches between them, 28 points for 14 tips. Step 0
    // lies at (95.5, 20.5), which leaves 1.5 pixels to the right edge for the outline.
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = M_PI * i / points;
        const double rx = i % 2 ? 34.0 : 47.0;
        const double ry = i % 2 ? 14.0 : 20.0;
        const QPointF at = centre + QPointF(std::cos(angle) * rx, std::sin(angle) * ry);
        if (i == 0)
            burst.moveTo(at);
        else
            burst.lineTo(at);
    }
    burst.closeSubpath();
    p.setPen(QPen(QColor(200, 40, 20), 1.5));
    QRadialGradient fill(centre, 46);
    fill.setColorAt(0, QColor(255, 250, 150));
    fill.setColorAt(1, QColor(255, 190, 30));
    p.setBrush(fill);
    p.drawPath(burst);
    QFont font = artFont(Face::Sans, 17, true);
    // As a path the text can be outlined, and it can be centred by the true bounds of its letters
    // instead of by font metrics.
    QPainterPath text;
    text.addText(0, 0, font, QStringLiteral("YOINK!"));
    const QRectF box = text.boundingRect();
    text.translate(centre - box.center());
    // The stroke goes first and the fill over it, which hides the inner half of the line. About
    // 1.2 pixels of dark edge remain and the letters keep their full weight.
    p.setPen(QPen(QColor(60, 0, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(text);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 30, 20));
    p.drawPath(text);
    return image;
}

QImage logo() {
    QImage image(377, 40, QImage::Format_RGB32);
    // A new QImage has undefined contents, so the background must be filled before anything is
    // drawn.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont name = artFont(Face::Serif, 26, true);
    QPainterPath word;
    word.addText(8, 25, name, QStringLiteral("Kestrim"));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(word);
    // Measured from the drawn word, so the strokes and the tagline move along if the font gives
    // another width.
    const double after = word.boundingRect().right() + 14;
    // Three speed strokes, then the tagline.
    p.setBrush(QColor(255, 255, 255));
    // Each stroke starts 4 further right and is 8 shorter: widths 28, 20 and 12, with right ends
    // at 28, 24 and 20 past the start.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(after + i * 4, 9 + i * 6, 28 - i * 8, 2.5), 1.2, 1.2);
    QFont tag = artFont(Face::Sans, 13);
    tag.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(tag);
    // Text is drawn with the pen, which was switched off for the shapes above.
    p.setPen(QColor(255, 255, 255));
    // Starts 8 pixels past the longest stroke. The width is worked out so that the box ends at x =
    // 360 wherever it starts.
    p.drawText(QRectF(after + 36, 0, 360 - after - 36, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("slims your web site"));
    return image;
}

} // namespace kestrim::artwork
