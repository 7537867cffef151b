/*
 * Finds which levels have data and reads their stored scripts, then plays a level headless in a
 * scratch folder that lives as long as its run.
 */
#include "bench_levels.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/game_hooks.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/data_files.h"
#include "session_player.h"

namespace bench {

namespace fs = std::filesystem;

std::vector<int> builtLevels() {
  std::vector<int> levels;
  for (int n = 1; n <= levels::levelCount(); ++n)
    if (fs::exists(levels::dataPath("levels/level" + std::to_string(n) + ".json"))) levels.push_back(n);
  return levels;
}

std::string storedSolution(int level) {
  std::ifstream in(fs::path(GORVANTA_SOURCE_DIR) / "levels/solutions" / ("level" + std::to_string(level) + ".txt"));
  std::ostringstream s;
  // If the file did not open, this only sets failbit on s, so the result is "".
  s << in.rdbuf();
  return s.str();
}

LevelRun::LevelRun(int level, const std::string& script) {
  static int runs = 0;
  // The counter matters within one process: run = make_unique<LevelRun>(...) builds the new run
  // before destroying the old, whose destructor would otherwise delete the new one's folder.
  dir_ = solver::scratchRoot() / ("gorvanta-bench-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  engine::RuntimeOptions o;
  o.headless = true;
  o.scene = "level" + std::to_string(level);
  o.dataDir = dir_.string();
  o.assets = GORVANTA_ASSET_DIR;
  session_ = std::make_unique<engine::HeadlessSession>(o, app::gameHooks(), engine::parseScriptText(script));
}

LevelRun::~LevelRun() {
  // Ended by hand, since members outlive this body and the session would otherwise outlast its
  // folder.
  session_.reset();
  // With ec a failed removal doesn't throw, which in a destructor would terminate the process.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

}  // namespace bench
