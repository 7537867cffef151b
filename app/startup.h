// Start-up: settles the audio for the run, registers the scenes and enters
// the main menu (and then the scene asked for on the command line).
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

void startUp(engine::Engine& engine, const std::string& startScene);
// True for the names of scenes the player can be sent to.
bool isSceneName(const std::string& name);

}  // namespace app
