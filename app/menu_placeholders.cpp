// The settings screen and the level chooser are still being built: until
// then each shows an empty screen; a tap anywhere leads back to the menu.
#include "app/scene_table.h"
#include "engine/engine.h"

namespace app {

namespace {
class Placeholder : public engine::Scene {
 public:
  engine::GroupPtr create() override {
    auto g = engine::Group::create();
    auto back = engine::Rect::create(0, 0, 480, 320);
    back->fill = engine::Color{0.1, 0.1, 0.15, 1};
    back->onTap = [](engine::TapEvent&) {
      engine::Engine::current().scenes().gotoScene("mainMenu", engine::Effect::CrossFade);
      return true;
    };
    g->insert(back);
    return g;
  }
};
}  // namespace

std::unique_ptr<engine::Scene> makeSettings() { return std::make_unique<Placeholder>(); }
std::unique_ptr<engine::Scene> makeLevelsChooser() { return std::make_unique<Placeholder>(); }

}  // namespace app
