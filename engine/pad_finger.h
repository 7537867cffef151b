// A controller's aiming finger: while the left stick or the d-pad is
// pushed, a finger of its own is down on the stage and moves with it, so
// the stage handlers (the aiming) hear it exactly as they hear a drag; the
// fire button lifts it, or taps the stage when it is not down.
#pragma once

#include "engine/input.h"

namespace engine {

class PadFinger {
 public:
  // Above every mouse, touchscreen and script finger.
  static constexpr int kFinger = 65;
  // Stage pixels a frame at full tilt: with the aiming's half a degree and
  // two pixels of width per pixel, a degree and four pixels of width.
  static constexpr double kPixelsPerFrame = 2.0;
  // Tilts closer to the centre than this count as none.
  static constexpr double kDeadZone = 0.25;

  // The stick's tilt, -1 to 1 on each axis (y down); held until changed.
  void setStick(double x, double y);
  // The d-pad's push, -1, 0 or 1 on each axis; counts where the stick
  // rests.
  void setPad(int x, int y);
  // Once a frame, before input is handed out: moves the finger.
  void frame(Input& input);
  // The fire button.
  void fire(Input& input);
  bool down() const { return down_; }

 private:
  double stickX_ = 0, stickY_ = 0;
  int padX_ = 0, padY_ = 0;
  bool down_ = false;
  double x_ = 0, y_ = 0;
};

}  // namespace engine
