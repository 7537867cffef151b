// Gorvanta: the entry point. Parses the command line and runs the game in a
// window, or headless on the virtual clock.
#include <iostream>

#include "app/game_hooks.h"
#include "app/level_file_play.h"
#include "app/startup.h"
#include "engine/assets.h"
#include "engine/runtime.h"
#include "levels/reader/data_files.h"

int main(int argc, char** argv) {
  engine::RuntimeOptions options;
  switch (engine::parseCommandLine(argc, argv, options)) {
    case engine::CommandLine::Exit: return 0;
    case engine::CommandLine::Error: return 2;
    case engine::CommandLine::Run: break;
  }
  // The level data goes with the assets, as the game will read it.
  if (!options.assets.empty()) engine::setAssetDir(options.assets);
  levels::lookForDataNear(engine::assetDir());
  if (!options.scene.empty() && !app::isSceneName(options.scene)) {
    std::cerr << "gorvanta: --scene: no scene named '" << options.scene << "'\n";
    return 2;
  }
  if (!options.levelFile.empty()) {
    try {
      app::openLevelFile(options.levelFile, options.watch);
    } catch (const std::exception& e) {
      std::cerr << "gorvanta: --level-file: " << e.what() << '\n';
      return 2;
    }
    options.scene = app::levelFileScene();
  }
  return engine::run(options, app::gameHooks());
}
