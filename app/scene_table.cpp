/*
 * Registers a factory for each scene name and checks a name from the command line before the
 * engine runs; both take the level count from the catalogue.
 */
#include "app/scene_table.h"

#include "app/startup.h"
#include "engine/engine.h"
#include "levels/level_scene.h"
#include "levels/reader/catalogue.h"

namespace app {

void registerScenes(engine::Engine& eng) {
  engine::SceneManager& scenes = eng.scenes();
  scenes.add("mainMenu", [&eng] { return makeMainMenu(eng); });
  scenes.add("settings", [&eng] { return makeSettings(eng); });
  scenes.add("levelsChooser", [&eng] { return makeLevelsChooser(eng); });
  scenes.add("loading", [&eng] { return makeLoading(eng); });
  scenes.add("blank", [&eng] { return makeBlank(eng); });
  for (int n = 1; n <= levels::levelCount(); ++n)
    scenes.add("level" + std::to_string(n), [&eng, n] { return levels::makeLevelScene(eng, n); });
}

bool isSceneName(const std::string& name) {
  // "loading" and "blank" are registered above but refused here.
  if (name == "mainMenu" || name == "settings" || name == "levelsChooser") return true;
  // Leaves one to four characters after "level", so n cannot pass 9999.
  if (name.rfind("level", 0) != 0 || name.size() < 6 || name.size() > 9) return false;
  int n = 0;
  for (char c : name.substr(5)) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  // Rebuilding the name rejects leading zeros: "level07" gives n = 7, which rebuilds as "level7".
  return n >= 1 && n <= levels::levelCount() && name == "level" + std::to_string(n);
}

}  // namespace app
