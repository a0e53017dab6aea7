/*
 * Shows an animation by laying one label per frame over a background picture and switching the
 * labels' visibility. Each timer tick first runs the model's handler, then copies the model's
 * visibility flags to the labels and lets the timer follow the model.
 */
#include "ui/qt/main/PipeStrip.h"

#include "ui/qt/common/Artwork.h"
#include "ui/qt/common/ModelTimer.h"

namespace kestrim::gui {

PipeStrip::PipeStrip(PipeAnimation& model, QWidget* parent) : QLabel(parent), model_(model) {
    setObjectName(QStringLiteral("picPipemain"));
    setAccessibleName(QStringLiteral("Animation: a page squeezed through a pipe"));
    setFixedSize(model_.picPipemain.width, model_.picPipemain.height);
    setPixmap(artwork(QStringLiteral("pipe.png")));
    // The loop below runs to frames_.size(), so this list needs an entry for each frame: index 0
    // pairs picPaper with pipe0.png.
    const char* const names[] = {"picPaper", "picpaper1", "picPipe1",  "picpipe2", "picPipe3",
                                 "picPipe4", "picpipe5",  "picpaper2", "picpaper3"};
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const Picture& at = model_.frames[i];
        frames_[i] = pictureLabel(this, QLatin1String(names[i]), QStringLiteral("Animation frame %1").arg(i),
                                  QStringLiteral("pipe%1.png").arg(i));
        frames_[i]->setGeometry(at.left, at.top, at.width, at.height);
    }
    timer_ = new ModelTimer(
        model_.Timer1, [this] { tick(); }, this);
    // refresh uses timer_, so it can run only once the timer exists.
    refresh();
}

void PipeStrip::tick() {
    model_.timerTick();
    refresh();
}

void PipeStrip::refresh() {
    for (std::size_t i = 0; i < frames_.size(); ++i)
        frames_[i]->setVisible(model_.frames[i].visible);
    timer_->follow();
}

} // namespace kestrim::gui
