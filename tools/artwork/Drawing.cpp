/*
 * Turns two points and a seed into a glowing, jagged bolt, and supplies the blank images and fonts
 * the pictures are drawn with. drawBolt makes one Noise and hands it by reference through boltPath
 * to split, so the fork carries on in the number sequence where the main bolt stopped. Both
 * outlines are built once and then stroked several times in different widths.
 */
#include "tools/artwork/Noise.h"
#include "tools/artwork/Pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace kestrim::artwork {
namespace {

// Midpoint displacement: each halving moves the middle sideways by a share of the length.
void split(std::vector<QPointF>& points, QPointF a, QPointF b, double roughness, Noise& noise, int depth) {
    // Only the end of a piece is stored, since its start is already in the list; boltPath puts the
    // very first point there.
    if (depth == 0) {
        points.push_back(b);
        return;
    }
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // The tiny addend keeps the division defined when both ends coincide.
    const QPointF normal(-d.y() / (length + 1e-9), d.x() / (length + 1e-9));
    const QPointF mid = (a + b) / 2 + normal * (noise.signedUnit() * roughness * length);
    split(points, a, mid, roughness, noise, depth - 1);
    split(points, mid, b, roughness, noise, depth - 1);
}

QPainterPath boltPath(QPointF from, QPointF to, double roughness, Noise& noise) {
    std::vector<QPointF> points{from};
    // Five halvings give 32 pieces, so the list holds 33 points with the start.
    split(points, from, to, roughness, noise, 5);
    QPainterPath path(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

} // namespace

QFont artFont(Face face, int pixels, bool boldItalic) {
    QFont font(face == Face::Serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(face == Face::Serif ? QFont::Serif : QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(boldItalic);
    font.setItalic(boldItalic);
    return font;
}

QImage transparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size alone has undefined pixels until it is filled.
    image.fill(Qt::transparent);
    return image;
}

void drawBolt(QPainter& painter, QPointF from, QPointF to, unsigned seed, double roughness) {
    Noise noise(seed);
    const QPainterPath main = boltPath(from, to, roughness, noise);
    // A short fork from somewhere along the bolt.
    const QPointF forkStart = main.pointAtPercent(0.35 + 0.3 * noise.unit());
    const QPointF forkEnd =
        forkStart + (to - from) * 0.3 + QPointF(noise.signedUnit() * 12, noise.signedUnit() * 12);
    const QPainterPath fork = boltPath(forkStart, forkEnd, roughness, noise);
    painter.setBrush(Qt::NoBrush);
    const struct {
        QColor colour;
        double width;
    } layers[] = {
        {QColor(90, 140, 255, 60), 7}, {QColor(150, 190, 255, 140), 3.5}, {QColor(255, 255, 255), 1.3}};
    // Widest and faintest first, so that the thin white core ends up on top.
    for (const auto& layer : layers) {
        painter.setPen(QPen(layer.colour, layer.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(main);
        painter.setPen(QPen(layer.colour, layer.width * 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(fork);
    }
}

} // namespace kestrim::artwork
