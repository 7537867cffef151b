/*
 * Drives the engine frame by frame with no window, on a clock that moves only as frames run. The
 * constructor boots the game, frame() carries out one step, and the run functions repeat it until
 * a time is passed or the run quits. A step keeps a fixed order: hook, script, controllers,
 * engine, clock.
 */
#include "engine/headless.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <filesystem>
#include <thread>

namespace engine {

// The hooks are kept by reference, so the caller's object must outlive the session.
HeadlessSession::HeadlessSession(const RuntimeOptions& o, const GameHooks& hooks, std::vector<ScriptCommand> script)
    : hooks_(hooks), started_(std::chrono::steady_clock::now()) {
  if (!o.assets.empty()) setAssetDir(o.assets);
  std::string dataDir = o.dataDir;
  if (dataDir.empty()) dataDir = scratchDir_.make();
  EngineConfig cfg{false, o.otherAudio, dataDir, o.events};
  engine_ = std::make_unique<Engine>(cfg);
  player_ = std::make_unique<ScriptPlayer>(std::move(script), hooks_, o.scale);
  hooks_.boot(*engine_, o.scene);
  engine_->scenes().update();
}

HeadlessSession::~HeadlessSession() {
  player_.reset();
  engine_.reset();
}

std::string ScratchDir::make() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gorvanta-XXXXXX").string();
  // mkdtemp writes the final name into pattern. On failure path_ stays empty, so the destructor
  // deletes nothing.
  if (!::mkdtemp(pattern.data())) throw FatalError("cannot make a temporary data folder: " + pattern);
  path_ = pattern;
  return path_;
}

ScratchDir::~ScratchDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void HeadlessSession::queue(const std::string& scriptText) { player_->append(parseScriptText(scriptText)); }

bool HeadlessSession::frame() {
  if (quit_) return false;
  if (hooks_.frame) hooks_.frame(*engine_);
  if (!player_->startFrame(*engine_)) {
    quit_ = true;
    return false;
  }
  // What the script did to its virtual controller arrives as SDL events.
  engine_->controllers().poll(*engine_);
  engine_->frame();
  // Read before advance(), so finish() reports the time of the last frame run, not of the next.
  lastFrameMs_ = engine_->now();
  engine_->advance();
  if (engine_->quitRequested()) quit_ = true;
  return true;
}

void HeadlessSession::runUntil(double ms) {
  while (engine_->runTime() <= ms + 1e-6)
    if (!frame()) break;
}

void HeadlessSession::runUntilInRealTime(double ms) {
  while (engine_->runTime() <= ms + 1e-6) {
    // Each deadline counts from the session's start, not from the previous frame, so oversleeping
    // does not add up.
    const auto due = started_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double, std::milli>(engine_->runTime()));
    std::this_thread::sleep_until(due);
    if (!frame()) break;
    // Whoever watches a run kept to real time reads its log as it goes.
    engine_->log().flush();
  }
}

void HeadlessSession::finish() { logRunEnd(*engine_, started_, lastFrameMs_); }

}  // namespace engine
