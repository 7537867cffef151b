// The runtime: the command line, the fixed-step frame loop (paced to real
// time in a window, as fast as possible headless), input scripts, the event
// log and state dumps.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/script.h"

namespace engine {

struct RuntimeOptions {
  bool headless = false;
  std::optional<double> untilMs;
  std::string script;  // "-" reads standard input
  std::string events;  // "-" is standard output
  std::string dataDir;
  std::string assets;
  std::string scene;
  bool otherAudio = false;
  int scale = 1;
  bool fullscreen = false;
  bool stretch = false;   // fill the window without keeping the stage's shape
  std::string levelFile;  // play this level file straight away
  // Rebuild the level file's level when the file changes; headless, the
  // frames are paced to real time, so that the file can change during a run.
  bool watch = false;
};

enum class CommandLine { Run, Exit, Error };

// Parses argv; on --help and --version prints and returns Exit, on a bad
// argument prints the reason and returns Error.
CommandLine parseCommandLine(int argc, char** argv, RuntimeOptions& out);

// A scripted gesture that takes several frames (aim, release, shot): step
// is called at the start of each frame until it says it is done.
class Gesture {
 public:
  virtual ~Gesture() = default;
  virtual bool step(Engine& engine) = 0;
};

// What the game plugs into the runtime.
struct GameHooks {
  // Start-up: registers the scenes and enters the first one (startScene,
  // when not empty, right after the main menu).
  std::function<void(Engine&, const std::string& startScene)> boot;
  // The level's state for dumps, or null when no level is on stage.
  std::function<nlohmann::ordered_json(Engine&)> levelState;
  // Makes the gesture for an aim, release or shot command.
  std::function<std::unique_ptr<Gesture>(Engine&, const ScriptCommand&)> gesture;
  // Headless, called at the start of every frame, before the script's
  // commands; in a window, once every turn of its loop, while the game is
  // suspended too (may be empty).
  std::function<void(Engine&)> frame;
};

// Writes the run's "end" event: frames run, the time of the last one, and
// the wall-clock time since started.
void logRunEnd(Engine& engine, std::chrono::steady_clock::time_point started, double lastFrameMs);

// Runs the game; returns the exit status (0 normal, 1 fatal, 2 bad script).
int run(const RuntimeOptions& options, const GameHooks& hooks);

// The display tree as the state dump shows it.
nlohmann::ordered_json dumpDisplay(const DisplayObject& o);
nlohmann::ordered_json dumpState(Engine& engine, const GameHooks& hooks);

}  // namespace engine
