// Gorvanta: the entry point. Parses the command line and runs the game in a
// window, or headless on the virtual clock.
#include <iostream>

#include "app/game_hooks.h"
#include "app/startup.h"
#include "engine/runtime.h"

int main(int argc, char** argv) {
  engine::RuntimeOptions options;
  switch (engine::parseCommandLine(argc, argv, options)) {
    case engine::CommandLine::Exit: return 0;
    case engine::CommandLine::Error: return 2;
    case engine::CommandLine::Run: break;
  }
  if (!options.scene.empty() && !app::isSceneName(options.scene)) {
    std::cerr << "gorvanta: --scene: no scene named '" << options.scene << "'\n";
    return 2;
  }
  return engine::run(options, app::gameHooks());
}
