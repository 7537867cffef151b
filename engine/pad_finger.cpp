#include "engine/pad_finger.h"

#include <cmath>

namespace engine {

namespace {
// The finger starts in the middle of the stage; where it is does not
// matter to the aiming, which reads only how far it moves. Near an edge it
// jumps back across the stage, a jump the aiming samples but never applies
// (it ignores moves of 40 px or more), so it never leaves the stage and never
// lands on 0, which the aiming reads as no sample.
constexpr double kStartX = 240.5, kStartY = 160.5;
constexpr double kMargin = 40, kJump = 200;

double tilt(double stick, int pad) {
  if (std::abs(stick) >= PadFinger::kDeadZone) return stick;
  return pad;
}

double keepOnStage(double v, double size) {
  if (v < kMargin) return v + kJump;
  if (v > size - kMargin) return v - kJump;
  return v;
}
}  // namespace

void PadFinger::setStick(double x, double y) {
  stickX_ = x;
  stickY_ = y;
}

void PadFinger::setPad(int x, int y) {
  padX_ = x;
  padY_ = y;
}

void PadFinger::frame(Input& input) {
  // A mouse or touch finger took over (or the input was reset).
  if (down_ && !input.fingerDown(kFinger)) down_ = false;
  const double dx = tilt(stickX_, padX_), dy = tilt(stickY_, padY_);
  if (dx == 0 && dy == 0) return;
  if (!down_) {
    down_ = true;
    x_ = kStartX;
    y_ = kStartY;
    input.pushToStage(Phase::Began, kFinger, x_, y_);
  }
  x_ = keepOnStage(x_ + dx * kPixelsPerFrame, 480);
  y_ = keepOnStage(y_ + dy * kPixelsPerFrame, 320);
  input.pushToStage(Phase::Moved, kFinger, x_, y_);
}

void PadFinger::fire(Input& input) {
  if (!down_) input.pushToStage(Phase::Began, kFinger, kStartX, kStartY);
  input.pushToStage(Phase::Ended, kFinger, down_ ? x_ : kStartX, down_ ? y_ : kStartY);
  down_ = false;
}

}  // namespace engine
