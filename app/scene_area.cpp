/*
 * Builds a named tap area whose handler switches to the given scene with the given effect.
 */
#include "app/scene_area.h"

#include "engine/engine.h"

namespace app {

std::shared_ptr<engine::Rect> sceneArea(engine::Engine& eng, double left, double top, double w, double h,
                                        const std::string& name, std::string goesTo, engine::Effect effect) {
  auto area = engine::tapArea(left, top, w, h, name);
  // The handler holds the engine by reference, so the engine must outlive the area.
  area->onTap = [&eng, goesTo = std::move(goesTo), effect](engine::TapEvent&) {
    eng.scenes().gotoScene(goesTo, effect);
    return true;
  };
  return area;
}

}  // namespace app
