#include "engine/engine.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(const EngineConfig& config) : controllers_(!config.deviceControllers) {
  if (!config.eventsPath.empty() && !log_.open(config.eventsPath))
    throw FatalError("cannot write the event log " + config.eventsPath);
  log_.setClock(&clock_);
  g_current = this;
  physics_ = std::make_unique<Physics>();
  audio_ = std::make_unique<Audio>(log_, config.audioDevice);
  audio_->setOtherAudioPlaying(config.otherAudio);
  documentsDir_ = config.documentsDir;
  if (documentsDir_.empty()) {
    if (char* pref = SDL_GetPrefPath("Gorvanta", "Gorvanta")) {
      documentsDir_ = pref;
      SDL_free(pref);
    } else {
      documentsDir_ = ".";
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(documentsDir_, ec);
  stage_ = Group::create();
  stage_->name = "stage";
  input_.setRoot(stage_);
  // The debug view's key is the engine's own: on every screen, before the
  // game hears keys.
  input_.setEngineKeys([this](const KeyEvent& key) {
    if (key != KeyEvent{kDebugViewKey}) return false;
    debugView_.toggle();
    return true;
  });
  scenes_.setRoot(stage_);
}

Engine::~Engine() {
  modules_.clear();
  stage_->removeSelf();
  log_.flush();
  if (g_current == this) g_current = nullptr;
}

Engine* Engine::currentOrNull() { return g_current; }

std::string Engine::documentPath(const std::string& file) const {
  return (std::filesystem::path(documentsDir_) / file).string();
}

// A scene asked for in one frame is entered at the start of the next, before
// its first physics step, just as the first scene is entered before the
// first frame: a level plays the same from the command line, a retry or
// the chooser.
void Engine::willShowSheet(const std::string& sheet) {
  if (std::find(laterSheets_.begin(), laterSheets_.end(), sheet) == laterSheets_.end()) laterSheets_.push_back(sheet);
}

void Engine::suspendAfterFrame() {
  if (!suspended_) suspendPending_ = true;
}

void Engine::resume() {
  suspendPending_ = false;
  if (!suspended_) return;
  suspended_ = false;
  audio_->resumeAll();
  log_.write("focus", {{"state", "gained"}});
}

void Engine::frame() {
  if (suspended_) return;
  frameRan_ = true;
  scenes_.update();
  padFinger_.frame(input_);
  input_.dispatchPending(clock_.now());
  timers_.update();
  tweens_.update();
  physics_->step();
  sprites_.tick(kFrameMs, *stage_);
  debugView_.update(*physics_, *stage_);
  if (suspendPending_) {
    suspendPending_ = false;
    suspended_ = true;
    audio_->pauseAll();
    log_.write("focus", {{"state", "lost"}});
  }
}

}  // namespace engine
