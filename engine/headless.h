// A headless run of the game on the virtual clock, as `gorvanta --headless`
// makes it; tests and tools drive the game through it in-process.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "engine/script_player.h"

namespace engine {

class HeadlessSession {
 public:
  // Boots the game (start-up, then options.scene) at virtual time 0.
  HeadlessSession(const RuntimeOptions& options, const GameHooks& hooks, std::vector<ScriptCommand> script = {});
  ~HeadlessSession();

  Engine& engine() { return *engine_; }
  // Adds script commands (their times are virtual ms since start-up).
  void queue(const std::string& scriptText);
  // One frame: the due script commands, then input, timers, tweens,
  // physics, sprites and scene switches. False once a quit has run.
  bool frame();
  // Runs frames while the clock is at or before ms.
  void runUntil(double ms);
  double lastScriptTime() const { return player_->lastTime(); }
  nlohmann::ordered_json dump() { return dumpState(*engine_, hooks_); }
  // Writes the "end" event.
  void finish();

 private:
  const GameHooks& hooks_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<ScriptPlayer> player_;
  std::chrono::steady_clock::time_point started_;
  double lastFrameMs_ = 0;
  bool quit_ = false;
};

}  // namespace engine
