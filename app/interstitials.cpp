// The two scenes that stand between a level and the level entered next:
// "loading" shows a picture, "blank" shows nothing; both leave after 500 ms
// for the scene the level state names.
#include "app/scene_table.h"
#include "engine/engine.h"
#include "rules/level_state.h"

namespace app {

namespace {
constexpr double kStayMs = 500;

class Interstitial : public engine::Scene {
 public:
  Interstitial(const char* image, engine::Effect onward) : onward_(onward) {
    group_ = engine::Group::create();
    if (image) {
      picture_ = engine::Image::create(image, 480, 320);
      picture_->setPosition(240, 160);
    }
  }
  engine::GroupPtr create() override {
    if (picture_) group_->insert(picture_);
    auto& e = engine::Engine::current();
    e.timers().after(
        kStayMs,
        [effect = onward_] {
          auto& eng = engine::Engine::current();
          eng.scenes().gotoScene(rules::state().scene, effect);
        },
        group_);
    return group_;
  }

 private:
  engine::GroupPtr group_;
  std::shared_ptr<engine::Image> picture_;
  engine::Effect onward_;
};
}  // namespace

std::unique_ptr<engine::Scene> makeLoading() {
  return std::make_unique<Interstitial>("nextLevelSwitch.png", engine::Effect::Fade);
}

std::unique_ptr<engine::Scene> makeBlank() { return std::make_unique<Interstitial>(nullptr, engine::Effect::Flip); }

}  // namespace app
