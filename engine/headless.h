// A headless run of the game on the virtual clock, as `gorvanta --headless`
// makes it; tests and tools drive the game through it in-process.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "engine/script_player.h"

namespace engine {

// A fresh temporary folder, removed with everything in it when the owner
// goes.
class ScratchDir {
 public:
  ScratchDir() = default;
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string make();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class HeadlessSession {
 public:
  // Boots the game (start-up, then options.scene) at virtual time 0. With
  // no data folder given the run keeps its files in a temporary folder of
  // its own, removed at the end: no headless run touches a player's save.
  HeadlessSession(const RuntimeOptions& options, const GameHooks& hooks, std::vector<ScriptCommand> script = {});
  ~HeadlessSession();

  Engine& engine() { return *engine_; }
  // Adds script commands (their times are virtual ms since start-up).
  void queue(const std::string& scriptText);
  // One frame: the due script commands, then input, timers, tweens,
  // physics, sprites and scene switches. False once a quit has run.
  bool frame();
  // Runs frames while the run's time (engine runTime) is at or before ms.
  void runUntil(double ms);
  // The same, each frame waiting until as much wall-clock time has passed
  // since the session started as virtual time has run.
  void runUntilInRealTime(double ms);
  double lastScriptTime() const { return player_->lastTime(); }
  nlohmann::ordered_json dump() { return dumpState(*engine_, hooks_); }
  // Writes the "end" event.
  void finish();

 private:
  const GameHooks& hooks_;
  ScratchDir scratchDir_;  // declared before the engine: outlives it
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<ScriptPlayer> player_;
  std::chrono::steady_clock::time_point started_;
  double lastFrameMs_ = 0;
  bool quit_ = false;
};

}  // namespace engine
