#include "engine/headless.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

HeadlessSession::HeadlessSession(const RuntimeOptions& o, const GameHooks& hooks, std::vector<ScriptCommand> script)
    : hooks_(hooks), started_(std::chrono::steady_clock::now()) {
  if (!o.assets.empty()) setAssetDir(o.assets);
  EngineConfig cfg{false, o.otherAudio, o.dataDir, o.events};
  engine_ = std::make_unique<Engine>(cfg);
  player_ = std::make_unique<ScriptPlayer>(std::move(script), hooks_, o.scale);
  hooks_.boot(*engine_, o.scene);
  engine_->scenes().update();
}

HeadlessSession::~HeadlessSession() {
  player_.reset();
  engine_.reset();
}

void HeadlessSession::queue(const std::string& scriptText) { player_->append(parseScriptText(scriptText)); }

bool HeadlessSession::frame() {
  if (quit_) return false;
  if (!player_->startFrame(*engine_)) {
    quit_ = true;
    return false;
  }
  engine_->frame();
  lastFrameMs_ = engine_->now();
  engine_->advance();
  return true;
}

void HeadlessSession::runUntil(double ms) {
  while (engine_->now() <= ms + 1e-6)
    if (!frame()) break;
}

void HeadlessSession::finish() { logRunEnd(*engine_, started_, lastFrameMs_); }

}  // namespace engine
