// Every scene of the game by name, and the factories that build them.
#pragma once

#include <memory>

#include "engine/scenes.h"

namespace engine {
class Engine;
}

namespace app {

void registerScenes(engine::Engine& eng);

std::unique_ptr<engine::Scene> makeMainMenu(engine::Engine& eng);
std::unique_ptr<engine::Scene> makeSettings(engine::Engine& eng);
std::unique_ptr<engine::Scene> makeLevelsChooser(engine::Engine& eng);
std::unique_ptr<engine::Scene> makeLoading(engine::Engine& eng);
std::unique_ptr<engine::Scene> makeBlank(engine::Engine& eng);

}  // namespace app
