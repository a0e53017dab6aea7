#pragma once
#include <QFont>
#include <QImage>
#include <QPointF>

#include <array>

class QPainter;

// The program's own pictures, drawn by code. Sizes are those of the controls that show them.
namespace kestrim::artwork {

QImage splashArtwork();              // 200 by 254, opaque
std::array<QImage, 3> sparkFrames(); // over the artwork's upper left part, transparent around
QImage pipeStrip();                  // 216 by 43: the pipe on the window's grey
std::array<QImage, 9> pipeFrames();  // the page's way through the pipe, transparent around
QImage logo();                       // 377 by 40: light lettering on black
QImage head(bool changed);           // 78 by 128
QImage hand();                       // 24 by 22
QImage yoinkCaption();               // 97 by 41

// Shared drawing helpers.
QImage transparentImage(int width, int height);
// DejaVu Serif or Sans at a size in pixels, bold italic where asked.
enum class Face { Serif, Sans };
QFont artFont(Face face, int pixels, bool boldItalic = false);
// A jagged bolt from `from` to `to`, glowing; `seed` picks its shape.
void drawBolt(QPainter& painter, QPointF from, QPointF to, unsigned seed, double roughness);

} // namespace kestrim::artwork
