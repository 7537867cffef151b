// A transparent tap area that leads to another scene.
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/scenes.h"

namespace engine {
class Engine;
}

namespace app {

std::shared_ptr<engine::Rect> sceneArea(engine::Engine& eng, double left, double top, double w, double h,
                                        const std::string& name, std::string goesTo,
                                        engine::Effect effect = engine::Effect::CrossFade);

}  // namespace app
