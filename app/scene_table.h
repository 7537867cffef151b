// Every scene of the game by name, and the factories that build them.
#pragma once

#include <memory>

#include "engine/scenes.h"

namespace app {

void registerScenes(engine::SceneManager& scenes);

std::unique_ptr<engine::Scene> makeMainMenu();
std::unique_ptr<engine::Scene> makeSettings();
std::unique_ptr<engine::Scene> makeLevelsChooser();
std::unique_ptr<engine::Scene> makeLoading();
std::unique_ptr<engine::Scene> makeBlank();

}  // namespace app
