/*
 * Plays script commands against the engine as their times come, turning them into input events,
 * pad changes, screenshots, dumps and gestures. Each startFrame first releases what the frame
 * before tapped or pressed, then advances a running gesture, then executes the commands that are
 * due. A gesture holds back all later commands until it is done.
 */
#include "engine/internal/script_player.h"

#include <fstream>

#include "engine/internal/input_keys.h"
#include "engine/internal/renderer.h"
#include "engine/internal/script_file.h"

namespace engine {

namespace {
// Lets a command run in a frame whose time falls short of it by a rounding error alone.
constexpr double kTimeSlackMs = 1e-6;
// Taps use a finger of their own so that they never collide with a finger
// the script holds down.
constexpr int kTapFinger = 64;
}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, const GameHooks& hooks, int screenshotScale)
    : commands_(std::move(commands)), hooks_(hooks), scale_(screenshotScale) {}

ScriptPlayer::~ScriptPlayer() = default;

// New commands queue behind those already waiting, whatever their times.
void ScriptPlayer::append(std::vector<ScriptCommand> more) {
  for (auto& c : more) commands_.push_back(std::move(c));
}

bool ScriptPlayer::startFrame(Engine& engine) {
  // Releasing before new commands run gives a tap or button press a length of one frame, and lets
  // the same button be pressed again in this frame.
  for (auto& [finger, at] : tapUps_) engine.input().push(Phase::Ended, finger, at.first, at.second);
  tapUps_.clear();
  for (const auto& b : buttonUps_) pad_.button(b, false);
  buttonUps_.clear();
  if (gesture_ && gesture_->step(engine)) gesture_.reset();
  while (!gesture_ && !quit_ && next_ < commands_.size() && commands_[next_].time <= engine.runTime() + kTimeSlackMs) {
    execute(engine, commands_[next_++]);
    // A new gesture takes its first step in the frame that starts it. If it finishes there, the
    // loop goes on to the next due command.
    if (gesture_ && gesture_->step(engine)) gesture_.reset();
  }
  return !quit_;
}

void ScriptPlayer::execute(Engine& engine, const ScriptCommand& c) {
  // The indices below rely on parseScript having checked how many numbers each verb has.
  const auto& n = c.numbers;
  Input& in = engine.input();
  if (c.verb == "down") {
    in.push(Phase::Began, static_cast<int>(n[0]), n[1], n[2]);
  } else if (c.verb == "move") {
    in.push(Phase::Moved, static_cast<int>(n[0]), n[1], n[2]);
  } else if (c.verb == "up") {
    in.push(Phase::Ended, static_cast<int>(n[0]), n[1], n[2]);
  } else if (c.verb == "cancel") {
    in.push(Phase::Cancelled, static_cast<int>(n[0]), n[1], n[2]);
  } else if (c.verb == "tap") {
    in.push(Phase::Began, kTapFinger, n[0], n[1]);
    tapUps_.push_back({kTapFinger, {n[0], n[1]}});
  } else if (c.verb == "key") {
    if (auto key = parseKeyName(c.key)) in.pushKey(*key);
  } else if (c.verb == "focus") {
    if (c.word == "lost") {
      in.pushFocusLost();
      engine.suspendAfterFrame();
    } else {
      engine.resume();
    }
  } else if (c.verb == "pad") {
    if (c.word == "plug") {
      pad_.plug(engine);
    } else {
      pad_.unplug();
    }
  } else if (c.verb == "button") {
    pad_.button(c.word, true);
    buttonUps_.push_back(c.word);
  } else if (c.verb == "stick") {
    pad_.stick(n[0], n[1]);
  } else if (c.verb == "screenshot") {
    screenshot(engine, c);
  } else if (c.verb == "dump") {
    writeDump(engine, c.path, dumpState(engine, hooks_));
  } else if (c.verb == "quit") {
    quit_ = true;
  } else if (hooks_.gesture) {  // aim, release, shot
    // A null gesture leaves the loop free to continue with the next command.
    gesture_ = hooks_.gesture(engine, c);
  } else {
    console("warning: script line " + std::to_string(c.line) + ": " + c.verb + " is not available here");
  }
}

void ScriptPlayer::screenshot(Engine& engine, const ScriptCommand& c) {
  // The offscreen renderer is made for the first screenshot and kept for later ones, so a run
  // without screenshots makes none.
  if (!renderer_) renderer_ = Renderer::offscreen(scale_);
  renderer_->draw(engine.stage());
  if (auto why = renderer_->writePng(c.path)) console("warning: cannot write the screenshot " + c.path + ": " + *why);
}

}  // namespace engine
