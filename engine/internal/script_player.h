// Engine internals: the game does not include this header.
// Plays an input script on the virtual clock, one frame at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/controller.h"
#include "engine/runtime.h"

namespace engine {

class Renderer;

class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<ScriptCommand> commands, const GameHooks& hooks, int screenshotScale);
  ~ScriptPlayer();

  // Runs what is due at the start of the frame now on the engine's clock.
  // Returns false once a quit command has run.
  bool startFrame(Engine& engine);
  // Adds commands after the ones already queued.
  void append(std::vector<ScriptCommand> more);
  double lastTime() const { return commands_.empty() ? 0 : commands_.back().time; }
  bool finished() const { return next_ >= commands_.size() && !gesture_; }

 private:
  void execute(Engine& engine, const ScriptCommand& c);
  void screenshot(Engine& engine, const ScriptCommand& c);

  std::vector<ScriptCommand> commands_;
  const GameHooks& hooks_;
  int scale_;
  size_t next_ = 0;
  std::unique_ptr<Gesture> gesture_;
  std::vector<std::pair<int, std::pair<double, double>>> tapUps_;
  VirtualPad pad_;  // plugged in by `pad plug`
  std::vector<std::string> buttonUps_;
  std::unique_ptr<Renderer> renderer_;
  bool quit_ = false;
};

}  // namespace engine
