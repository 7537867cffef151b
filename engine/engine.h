// The platform as the game sees it: one Engine per run, holding the clock,
// timers, tweens, physics world, audio, input, scene manager, event log and
// the stage. Whoever acts on the game is given its engine (the start-up
// hands it to the screens, a level scene to its level and rules).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/controller.h"
#include "engine/debug_view.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/pad_finger.h"
#include "engine/physics.h"
#include "engine/scenes.h"
#include "engine/sprite.h"

namespace engine {

constexpr double kStageWidth = 480.0;
constexpr double kStageHeight = 320.0;

struct EngineConfig {
  bool audioDevice = false;
  bool otherAudio = false;
  std::string documentsDir;  // empty: the per-user data folder
  std::string eventsPath;    // empty: no event log
  // Hear the game controllers on the machine (windowed runs); otherwise
  // only the virtual ones a script plugs in.
  bool deviceControllers = false;
};

class Engine {
 public:
  explicit Engine(const EngineConfig& config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the running game, or null: only for what has no engine
  // to be given (a console line, a sprite joining its engine's animation).
  static Engine* currentOrNull();

  Clock& clock() { return clock_; }
  double now() const { return clock_.now(); }
  Timers& timers() { return timers_; }
  Tweens& tweens() { return tweens_; }
  Physics& physics() { return *physics_; }
  Audio& audio() { return *audio_; }
  Input& input() { return input_; }
  PadFinger& padFinger() { return padFinger_; }
  Controllers& controllers() { return controllers_; }
  SceneManager& scenes() { return scenes_; }
  RunningSprites& sprites() { return sprites_; }
  EventLog& log() { return log_; }
  // The developer's view of bodies, joints and marks over the stage (F3).
  DebugView& debugView() { return debugView_; }
  // The stage: every scene's group and everything shown stands in it.
  const GroupPtr& stage() const { return stage_; }
  // The path of a file in the documents directory.
  std::string documentPath(const std::string& file) const;
  const std::string& documentsDir() const { return documentsDir_; }

  // Shared game modules: made on first use, kept for the run.
  template <typename T>
  T& module() {
    auto key = std::type_index(typeid(T));
    auto it = modules_.find(key);
    if (it == modules_.end()) it = modules_.emplace(key, std::make_shared<Holder<T>>()).first;
    return static_cast<Holder<T>*>(it->second.get())->value;
  }
  template <typename T>
  bool hasModule() const {
    return modules_.count(std::type_index(typeid(T))) != 0;
  }

  // The game asks for the run to end; the runtime ends it after the frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Full screen on and off: the window's runtime sets what does it; headless
  // there is no window and nothing happens.
  void setFullscreenSwitch(std::function<void()> doIt) { fullscreenSwitch_ = std::move(doIt); }
  void switchFullscreen() {
    if (fullscreenSwitch_) fullscreenSwitch_();
  }

  // One fixed frame: scene switches asked for in the last one, input, timers,
  // tweens, physics, sprites.
  void frame();
  // Moves the run on to the next frame; the clock of play moves only past a
  // frame that played, so it stands while the game is suspended.
  void advance() {
    ++runFrames_;
    if (frameRan_) clock_.advance();
    frameRan_ = false;
  }
  // Milliseconds since start-up counting the time spent suspended: what
  // input scripts and --until are timed by. Equal to now() until the first
  // suspension.
  double runTime() const { return static_cast<double>(runFrames_) * kFrameMs; }

  // The window lost focus or was minimised: after the next frame (which
  // lets the game open its pause overlay) play stands entirely, as an app
  // in the background does: clock, timers, tweens, physics, sprites and
  // sound. resume() lets it go on from where it stood.
  void suspendAfterFrame();
  void resume();
  bool suspended() const { return suspended_; }

  // Sprite sheets the game puts on the stage later (a blast's): loaded
  // with a scene's pictures, before its first frame is shown.
  void willShowSheet(const std::string& sheet);
  const std::vector<std::string>& laterSheets() const { return laterSheets_; }

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <typename T>
  struct Holder : HolderBase {
    T value;
  };

  EventLog log_;
  Clock clock_;
  Timers timers_{clock_};
  Tweens tweens_{clock_};
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Audio> audio_;
  Input input_;
  PadFinger padFinger_;
  Controllers controllers_;
  SceneManager scenes_{*this};
  RunningSprites sprites_;
  DebugView debugView_;
  std::string documentsDir_;
  GroupPtr stage_;
  bool quitRequested_ = false;
  uint64_t runFrames_ = 0;
  bool suspendPending_ = false;
  bool suspended_ = false;
  bool frameRan_ = false;  // the frame before advance() played
  std::function<void()> fullscreenSwitch_;
  std::vector<std::string> laterSheets_;
  // Declared last, destroyed first: modules may hold display objects.
  std::unordered_map<std::type_index, std::shared_ptr<HolderBase>> modules_;
};

}  // namespace engine
