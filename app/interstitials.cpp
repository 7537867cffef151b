// The two scenes that stand between a level and the level entered next:
// "loading" shows a picture, "blank" shows nothing; both leave after 500 ms
// for the scene the run names next.
#include "app/scene_table.h"
#include "engine/engine.h"
#include "rules/run.h"

namespace app {

namespace {
constexpr double kStayMs = 500;

class Interstitial : public engine::Scene {
 public:
  Interstitial(engine::Engine& eng, const char* image, engine::Effect onward) : eng_(eng), onward_(onward) {
    group_ = engine::Group::create();
    if (image) {
      picture_ = engine::Image::create(image, 480, 320);
      picture_->setPosition(240, 160);
    }
  }
  engine::GroupPtr create() override {
    if (picture_) group_->insert(picture_);
    eng_.timers().after(
        kStayMs, [&eng = eng_, effect = onward_] { eng.scenes().gotoScene(rules::run(eng).scene, effect); }, group_);
    return group_;
  }

 private:
  engine::Engine& eng_;
  engine::GroupPtr group_;
  std::shared_ptr<engine::Image> picture_;
  engine::Effect onward_;
};
}  // namespace

std::unique_ptr<engine::Scene> makeLoading(engine::Engine& eng) {
  return std::make_unique<Interstitial>(eng, "nextLevelSwitch.png", engine::Effect::Fade);
}

std::unique_ptr<engine::Scene> makeBlank(engine::Engine& eng) {
  return std::make_unique<Interstitial>(eng, nullptr, engine::Effect::Flip);
}

}  // namespace app
