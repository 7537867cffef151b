// The scripted aiming gestures: "aim" drags one finger, one move a frame in
// steps of at most 20 px, so that the real aiming handler brings the arrow
// to the asked rotation and power; "release" lifts that finger; "shot" does
// both.
#include "app/script_gestures.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "rules/level_context.h"

namespace app {

namespace {
// A finger of its own, outside the numbers scripts may use.
constexpr int kAimFinger = 65;
constexpr double kStepPx = 20;
constexpr double kMinRotation = -265, kMaxRotation = 85;
constexpr double kMinWidth = 50, kMaxWidth = 250, kArrowWidth = 250;

struct AimFinger {
  bool down = false;
  double x = 240, y = 160;
};

AimFinger& finger(engine::Engine& eng) { return eng.module<AimFinger>(); }

class AimGesture : public engine::Gesture {
 public:
  AimGesture(double angle, double power, bool release) : angle_(angle), power_(power), release_(release) {}

  bool step(engine::Engine& eng) override {
    AimFinger& f = finger(eng);
    engine::Input& in = eng.input();
    switch (stage_) {
      case Stage::Press:
        if (!f.down) {
          f = AimFinger{true, 240, 160};
          in.push(engine::Phase::Began, kAimFinger, f.x, f.y);
          stage_ = Stage::Sample;
          return false;
        }
        stage_ = Stage::Sample;
        [[fallthrough]];
      case Stage::Sample:
        // A move to where the finger is gives the handler its first sample.
        in.push(engine::Phase::Moved, kAimFinger, f.x, f.y);
        plan(eng);
        stage_ = Stage::Drag;
        return false;
      case Stage::Drag:
        if (next_ < points_.size()) {
          f.x = points_[next_].first;
          f.y = points_[next_].second;
          in.push(engine::Phase::Moved, kAimFinger, f.x, f.y);
          ++next_;
          if (next_ < points_.size()) return false;
        }
        if (!release_) return true;
        stage_ = Stage::Lift;
        return false;
      case Stage::Lift:
        in.push(engine::Phase::Ended, kAimFinger, f.x, f.y);
        f.down = false;
        return true;
    }
    return true;
  }

 private:
  enum class Stage { Press, Sample, Drag, Lift };

  // The drag that turns the arrow from where it stands to the asked angle
  // and stretches it to the asked power.
  void plan(engine::Engine& eng) {
    auto level = rules::run(eng).level.lock();
    if (!level) return;
    const rules::LevelState& s = *level;
    const auto* outline = s.arrowOutline.get();
    const auto* power = s.arrowPower.get();
    if (!outline || !power) return;
    double angle = std::clamp(angle_, kMinRotation, kMaxRotation);
    double width = std::clamp(power_ * kArrowWidth / s.powerFactor, kMinWidth, kMaxWidth);
    double side = s.reverse == 1 ? -1 : 1;
    double dy = side * 2 * (angle - outline->rotation());
    double dx = side * (width - power->width()) / 2;
    int n = static_cast<int>(std::ceil(std::hypot(dx, dy) / kStepPx));
    AimFinger& f = finger(eng);
    for (int k = 1; k <= n; ++k) {
      double x = f.x + dx * k / n, y = f.y + dy * k / n;
      // A sample exactly on 0 counts as none: step around it.
      if (x == 0) x = 1e-3;
      if (y == 0) y = 1e-3;
      points_.emplace_back(x, y);
    }
  }

  double angle_, power_;
  bool release_;
  Stage stage_ = Stage::Press;
  std::vector<std::pair<double, double>> points_;
  size_t next_ = 0;
};

class ReleaseGesture : public engine::Gesture {
 public:
  bool step(engine::Engine& eng) override {
    AimFinger& f = finger(eng);
    if (f.down) eng.input().push(engine::Phase::Ended, kAimFinger, f.x, f.y);
    f.down = false;
    return true;
  }
};
}  // namespace

std::unique_ptr<engine::Gesture> makeScriptGesture(engine::Engine&, const engine::ScriptCommand& c) {
  if (c.verb == "aim") return std::make_unique<AimGesture>(c.numbers[0], c.numbers[1], false);
  if (c.verb == "shot") return std::make_unique<AimGesture>(c.numbers[0], c.numbers[1], true);
  return std::make_unique<ReleaseGesture>();
}

}  // namespace app
