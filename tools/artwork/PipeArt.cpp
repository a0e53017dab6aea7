/*
 * Paints a metal pipe with a funnel on a grey strip, and nine small overlays in which a page is
 * drawn in, bulges along the pipe, comes out as a ball and tumbles away. Strip and overlays share
 * the pipe constants, and framePlaces gives each overlay's rectangle in the strip's coordinates.
 * Frames that have to meet the pipe convert from those coordinates to their own, so an overlay
 * lines up only when shown at its place.
 */
#include "tools/artwork/Noise.h"
#include "tools/artwork/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kestrim::artwork {
namespace {

constexpr double pipeY = 23;     // the pipe's centre line in the strip
constexpr double pipeRadius = 6; // half its height
constexpr double inletX = 26;    // the funnel's wide mouth
constexpr double throatX = 40;   // where the funnel meets the pipe
constexpr double outletX = 175;

// The places of the nine frames in the strip, as the window shows them.
const QRect framePlaces[9] = {{0, 3, 33, 37},    {8, 3, 36, 41},    {36, 3, 34, 39},
                              {68, 6, 29, 34},   {93, 8, 29, 31},   {117, 10, 30, 28},
                              {146, 10, 29, 28}, {166, 15, 22, 22}, {170, 26, 32, 19}};

// The bright stop lies above the middle, which makes a flat shape look like a cylinder lit from
// above. The gradient has fixed coordinates and does not follow the shape, so top and bottom must
// be the edges of what is about to be filled.
QLinearGradient metal(double top, double bottom) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, QColor(70, 82, 96));
    g.setColorAt(0.28, QColor(232, 238, 244));
    g.setColorAt(0.5, QColor(160, 172, 186));
    g.setColorAt(1, QColor(52, 60, 72));
    return g;
}

// The band stands out 1.5 pixels above and below the pipe, from y 15.5 to 30.5. Pen and brush stay
// changed for the caller.
void drawJoint(QPainter& p, double x) {
    p.setPen(Qt::NoPen);
    p.setBrush(metal(pipeY - pipeRadius - 1.5, pipeY + pipeRadius + 1.5));
    p.drawRect(QRectF(x - 1.5, pipeY - pipeRadius - 1.5, 3, 2 * pipeRadius + 3));
    p.setPen(QPen(QColor(40, 46, 56, 150), 0.8));
    p.drawLine(QPointF(x - 1.5, pipeY - pipeRadius - 1.5), QPointF(x - 1.5, pipeY + pipeRadius + 1.5));
}

// A page: white sheet with a folded corner, a picture and lines of text, in a rect of its own.
void drawPage(QPainter& p, const QRectF& r) {
    const double fold = r.width() * 0.28;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow goes down first; the sheet then hides all of it but a rim at the right and
    // bottom.
    p.drawPath(sheet.translated(1.5, 1.5));
    p.setPen(QPen(QColor(90, 90, 100), 0.8));
    p.setBrush(QColor(252, 252, 255));
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(215, 215, 225));
    p.drawPath(corner);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 150, 230));
    p.drawRect(QRectF(r.left() + 3, r.top() + fold + 1, r.width() * 0.45, r.height() * 0.22));
    p.setBrush(QColor(150, 155, 170));
    // The remainder, below 5, makes the line ends ragged without random numbers. For the 23 by 30
    // page at (4, 3) the lines start at y 20.04, 23.54 and 27.04, and the first is 17 - 0.28 =
    // 16.72 wide. The page must be more than 11 wide for the widths to stay positive.
    for (double y = r.top() + fold + r.height() * 0.22 + 4; y < r.bottom() - 3; y += 3.5)
        p.drawRect(QRectF(r.left() + 3, y, r.width() - 6 - std::fmod(y * 7, 5.0), 1.3));
}

// A crumpled ball of paper around a centre.
void drawCrumple(QPainter& p, QPointF centre, double radius, unsigned seed) {
    Noise noise(seed);
    QPainterPath ball;
    const int corners = 11;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2 * M_PI * i / corners;
        // Each corner lies at 0.78 to 1.08 of the radius, so a ball of radius 8 can reach 8.64
        // pixels from its centre and needs a frame with room for that.
        const double r = radius * (0.78 + 0.3 * noise.unit());
        const QPointF at = centre + QPointF(std::cos(angle) * r, std::sin(angle) * r);
        if (i == 0)
            ball.moveTo(at);
        else
            ball.lineTo(at);
    }
    ball.closeSubpath();
    QRadialGradient shade(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    shade.setColorAt(0, QColor(255, 255, 255));
    shade.setColorAt(1, QColor(190, 192, 205));
    p.setPen(QPen(QColor(90, 90, 105), 0.8));
    p.setBrush(shade);
    p.drawPath(ball);
    p.setPen(QPen(QColor(140, 140, 160), 0.7));
    for (int i = 0; i < 4; ++i) {
        const double a = noise.unit() * 2 * M_PI;
        // The second end is turned 1.5 to 2.5 radians from the first, so a crease runs across the
        // ball. At 0.7 of the radius it still ends inside the outline.
        const double b = a + 1.5 + noise.unit();
        p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.2,
                   centre + QPointF(std::cos(b), std::sin(b)) * radius * 0.7);
    }
}

QPainter& start(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    return p;
}

void drawPageFrame(QPainter& p) {
    // These are the frame's own coordinates; the margin left at the right and bottom takes the
    // shadow.
    drawPage(p, QRectF(4, 3, 23, 30));
}

void drawCrumplingFrame(QPainter& p, QPoint origin) {
    // The page folds in half and its front edge is drawn into the funnel's mouth.
    p.translate(-origin);
    // The outline is written in strip coordinates, which the translation above moves into the
    // frame: with the origin (8, 3), the front edge at x 32 lands at x 24. That edge is as tall as
    // the pipe.
    QPainterPath page;
    page.moveTo(12, 5);
    page.lineTo(22, 8);
    page.quadTo(28, 14, inletX + 6, pipeY - 6);
    page.lineTo(inletX + 6, pipeY + 6);
    page.quadTo(27, 34, 21, 40);
    page.lineTo(11, 42);
    page.quadTo(15, 31, 12, 23);
    page.quadTo(9, 14, 12, 5);
    QLinearGradient shade(10, 0, inletX + 6, 0);
    shade.setColorAt(0, QColor(252, 252, 255));
    shade.setColorAt(1, QColor(185, 188, 200));
    p.setPen(QPen(QColor(90, 90, 100), 0.8));
    p.setBrush(shade);
    p.drawPath(page);
    p.setPen(QPen(QColor(150, 150, 170), 0.7));
    p.drawLine(QPointF(14, 12), QPointF(25, 20));
    p.drawLine(QPointF(13, 33), QPointF(24, 27));
    p.drawLine(QPointF(15, 22), QPointF(27, 23));
}

// The outline leaves the left edge at the pipe's own height, swells in the middle and returns to
// that height at the right edge, so it joins the pipe drawn in the strip on both sides.
void drawBulgeFrame(QPainter& p, QRect place) {
    const double w = place.width();
    const double cy = pipeY - place.top();
    // The bulge fills the smaller of the spaces above and below the centre line, less half a pixel
    // for the outline. Frame 2 has 20 above and 19 below, which gives 18.5; by frame 6 it is down
    // to 12.5.
    const double room = std::min(cy, place.height() - cy) - 0.5;
    const double swell = room; // half-height at the middle
    // A cubic curve whose two control points are equally far out reaches three quarters of that
    // distance at its middle. Multiplying by 4/3 makes the peak land exactly on swell.
    const double k = 4.0 / 3.0;
    QPainterPath bulge;
    bulge.moveTo(0, cy - pipeRadius);
    bulge.cubicTo(w * 0.2, cy - pipeRadius - (swell - pipeRadius) * k, w * 0.8,
                  cy - pipeRadius - (swell - pipeRadius) * k, w, cy - pipeRadius);
    bulge.lineTo(w, cy + pipeRadius);
    bulge.cubicTo(w * 0.8, cy + pipeRadius + (swell - pipeRadius) * k, w * 0.2,
                  cy + pipeRadius + (swell - pipeRadius) * k, 0, cy + pipeRadius);
    bulge.closeSubpath();
    p.setPen(QPen(QColor(40, 46, 56), 0.9));
    p.setBrush(metal(cy - swell, cy + swell));
    p.drawPath(bulge);
    // The page showing through the strained metal.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QPointF(w / 2, cy), w * 0.28, swell * 0.55);
}

void drawLeavingFrame(QPainter& p) {
    drawCrumple(p, QPointF(11, 11), 8, 5);
}

void drawFallingFrame(QPainter& p) {
    // The page, small again, tumbling away with a puff of motion lines.
    p.save();
    // The page is laid out around the origin so that it turns about a point within itself; the
    // saved state is restored afterwards to keep the motion lines unrotated.
    p.translate(20, 9);
    p.rotate(24);
    drawPage(p, QRectF(-6, -7, 12, 15));
    p.restore();
    p.setPen(QPen(QColor(110, 110, 120), 0.8));
    p.drawLine(QPointF(4, 3), QPointF(10, 5));
    p.drawLine(QPointF(3, 8), QPointF(9, 9));
}

} // namespace

QImage pipeStrip() {
    QImage image(216, 43, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    start(p);
    // Pipe body.
    p.setPen(QPen(QColor(40, 46, 56), 0.9));
    p.setBrush(metal(pipeY - pipeRadius, pipeY + pipeRadius));
    // The body starts 2 pixels before the throat, and the funnel painted over it hides the seam.
    p.drawRect(QRectF(throatX - 2, pipeY - pipeRadius, outletX - throatX + 2, 2 * pipeRadius));
    // Funnel.
    QPainterPath funnel;
    funnel.moveTo(inletX, pipeY - 12);
    funnel.quadTo(inletX + 7, pipeY - 8, throatX, pipeY - pipeRadius);
    funnel.lineTo(throatX, pipeY + pipeRadius);
    funnel.quadTo(inletX + 7, pipeY + 8, inletX, pipeY + 12);
    funnel.closeSubpath();
    p.setBrush(metal(pipeY - 12, pipeY + 12));
    p.drawPath(funnel);
    p.setBrush(QColor(25, 28, 34));
    // The dark ellipse is as tall as the funnel's wide end and closes it as an opening seen at an
    // angle.
    p.drawEllipse(QPointF(inletX, pipeY), 2.5, 12);
    for (double x : {70.0, 95.0, 119.0, 147.0})
        drawJoint(p, x);
    // Outlet flange.
    p.setBrush(metal(pipeY - pipeRadius - 3, pipeY + pipeRadius + 3));
    p.drawRoundedRect(QRectF(outletX - 3, pipeY - pipeRadius - 3, 5, 2 * pipeRadius + 6), 1.5, 1.5);
    return image;
}

std::array<QImage, 9> pipeFrames() {
    std::array<QImage, 9> frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The place decides the image's size, and for the bulges also where the centre line falls.
        // Frame 0 is the flat page, 1 the page entering, 2 to 6 the bulges, 7 the ball and 8 the
        // page falling.
        const QRect place = framePlaces[i];
        frames[i] = transparentImage(place.width(), place.height());
        QPainter p(&frames[i]);
        start(p);
        if (i == 0)
            drawPageFrame(p);
        else if (i == 1)
            drawCrumplingFrame(p, place.topLeft());
        else if (i <= 6)
            drawBulgeFrame(p, place);
        else if (i == 7)
            drawLeavingFrame(p);
        else
            drawFallingFrame(p);
    }
    return frames;
}

} // namespace kestrim::artwork
