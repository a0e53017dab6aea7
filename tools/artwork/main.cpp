// Draws the program's pictures and synthesises its sounds into one directory:
//   kestrim-artwork OUTPUT_DIR
#include "tools/artwork/Pictures.h"
#include "tools/artwork/Sounds.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The format is given outright and does not depend on the name's ending. A failure is reported
// here, so the caller only has to keep the result.
bool save(const QImage& image, const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name);
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "kestrim-artwork: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    using namespace kestrim::artwork;
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrim-artwork OUTPUT_DIR\n");
        return 2;
    }
    // Fonts need an application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform while this object is constructed, so the variable has to be set before
    // it.
    QGuiApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    bool ok = save(splashArtwork(), dir, "splash.png");
    const auto sparks = sparkFrames();
    // Spark files count from 1, the pipe frames below from 0.
    for (std::size_t i = 0; i < sparks.size(); ++i)
        ok = save(sparks[i], dir, QStringLiteral("spark%1.png").arg(i + 1)) && ok;
    // The call stands before ok, so the remaining files are still written after one has failed.
    ok = save(pipeStrip(), dir, "pipe.png") && ok;
    const auto frames = pipeFrames();
    for (std::size_t i = 0; i < frames.size(); ++i)
        ok = save(frames[i], dir, QStringLiteral("pipe%1.png").arg(i)) && ok;
    ok = save(logo(), dir, "logo.png") && ok;
    ok = save(head(false), dir, "head0.png") && ok;
    ok = save(head(true), dir, "head1.png") && ok;
    ok = save(hand(), dir, "hand.png") && ok;
    ok = save(yoinkCaption(), dir, "yoink.png") && ok;
    // The sound writers take plain paths, so the separator is added here. They print nothing; a
    // failure shows only in the exit status.
    const std::string out = QDir(dir).absolutePath().toStdString() + "/";
    ok = writeCrackle(out + "zzzt2.wav") && ok;
    ok = writeBoing(out + "boing.wav") && ok;
    ok = writeYoink(out + "yoink.wav") && ok;
    return ok ? 0 : 1;
}
