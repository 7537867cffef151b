#include "app/scene_table.h"

#include "app/startup.h"
#include "levels/level_scene.h"
#include "levels/reader/catalogue.h"

namespace app {

void registerScenes(engine::SceneManager& scenes) {
  scenes.add("mainMenu", makeMainMenu);
  scenes.add("settings", makeSettings);
  scenes.add("levelsChooser", makeLevelsChooser);
  scenes.add("loading", makeLoading);
  scenes.add("blank", makeBlank);
  for (int n = 1; n <= levels::levelCount(); ++n)
    scenes.add("level" + std::to_string(n), [n] { return levels::makeLevelScene(n); });
}

bool isSceneName(const std::string& name) {
  if (name == "mainMenu" || name == "settings" || name == "levelsChooser") return true;
  if (name.rfind("level", 0) != 0 || name.size() < 6 || name.size() > 9) return false;
  int n = 0;
  for (char c : name.substr(5)) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= levels::levelCount() && name == "level" + std::to_string(n);
}

}  // namespace app
