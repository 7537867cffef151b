#include "engine/runtime.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "engine/headless.h"
#include "engine/input_keys.h"
#include "engine/renderer.h"
#include "engine/script_file.h"
#include "engine/script_player.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
// After a stall (a window drag, a breakpoint) the game does not try to
// catch up more than this.
constexpr double kMaxCatchUpMs = 250.0;
constexpr double kDefaultTailMs = 100.0;
// Suspended, the loop only waits for the window to come back.
constexpr int kSuspendedWaitMs = 250;
// A page is closed by its browser: there the game has no quit.
#ifdef __EMSCRIPTEN__
constexpr bool kCanQuit = false;
#else
constexpr bool kCanQuit = true;
#endif
// The mouse is one finger; touchscreen fingers get numbers after it.
constexpr int kMouseFinger = 0;

std::vector<ScriptCommand> loadScript(const std::string& path) { return readScriptFile(path); }

// A run whose event log lost lines has not done what it was asked to.
void requireWholeLog(EventLog& log) {
  log.close();
  if (!log.error().empty()) throw FatalError("cannot write the event log " + log.path() + ": " + log.error());
}

class SdlSession {
 public:
  explicit SdlSession(Uint32 flags) {
    if (SDL_Init(flags) != 0) throw FatalError(std::string("cannot start SDL: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
  }
  ~SdlSession() {
    IMG_Quit();
    SDL_Quit();
  }
};

// When the window loop wakes: when the next fixed frame is due. A picture
// is drawn only after frames have run, so with vsync off or not honoured
// the loop still draws at most once a frame and sleeps in between.
class FramePacer {
 public:
  // Whole milliseconds to wait, given the time owed to the clock and the
  // time passed since it was last counted.
  int waitMs(double backlog, Uint64 sinceCounted) const {
    const double due = kFrameMs - backlog - static_cast<double>(sinceCounted);
    return due <= 0 ? 0 : static_cast<int>(std::ceil(due));
  }
  bool visible(SDL_Window* window) const {
    const Uint32 flags = SDL_GetWindowFlags(window);
    return !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
  }
};

class TouchMapper {
 public:
  // Touchscreen fingers and the mouse each give one stream; SDL also makes
  // mouse events out of touches, which are ignored.
  bool handle(const SDL_Event& ev, Input& input, const Renderer& r) {
    double sx = 0, sy = 0;
    switch (ev.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return true;
        r.windowToStage(ev.button.x, ev.button.y, sx, sy);
        input.push(Phase::Began, kMouseFinger, sx, sy);
        mouseDown_ = true;
        return true;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
        r.windowToStage(ev.motion.x, ev.motion.y, sx, sy);
        input.push(Phase::Moved, kMouseFinger, sx, sy);
        return true;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown_) return true;
        r.windowToStage(ev.button.x, ev.button.y, sx, sy);
        input.push(Phase::Ended, kMouseFinger, sx, sy);
        mouseDown_ = false;
        return true;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int finger = fingerNumber(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
        if (finger < 0) return true;
        int w = 1, h = 1;
        SDL_GetWindowSize(r.sdlWindow(), &w, &h);
        r.windowToStage(ev.tfinger.x * w, ev.tfinger.y * h, sx, sy);
        Phase p = ev.type == SDL_FINGERDOWN ? Phase::Began : ev.type == SDL_FINGERUP ? Phase::Ended : Phase::Moved;
        input.push(p, finger, sx, sy);
        if (p == Phase::Ended) fingers_.erase(ev.tfinger.fingerId);
        return true;
      }
      default: return false;
    }
  }
  // The window lost the input: every finger down is taken away.
  void cancelAll(Input& input) {
    if (mouseDown_) input.push(Phase::Cancelled, kMouseFinger, 0, 0);
    mouseDown_ = false;
    for (auto& [id, n] : fingers_) input.push(Phase::Cancelled, n, 0, 0);
    fingers_.clear();
  }

 private:
  int fingerNumber(SDL_FingerID id, bool down) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    if (!down) return -1;
    int n = 1;
    for (bool taken = true; taken; ++n) {
      taken = false;
      for (auto& [k, v] : fingers_) taken = taken || v == n;
      if (!taken) break;
    }
    fingers_[id] = n;
    return n;
  }
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;
};

// A window without the input focus, or minimised, suspends the game (the
// frame after focus goes opens the pause overlay); it goes on when the
// window is back and has the focus.
class FocusKeeper {
 public:
  void windowEvent(const SDL_WindowEvent& ev, SDL_Window* window, Engine& engine, TouchMapper& touches) {
    switch (ev.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_MINIMIZED:
        if (engine.suspended()) return;
        touches.cancelAll(engine.input());
        engine.input().pushFocusLost();
        engine.suspendAfterFrame();
        return;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_RESTORED: {
        const Uint32 flags = SDL_GetWindowFlags(window);
        if ((flags & SDL_WINDOW_INPUT_FOCUS) && !(flags & SDL_WINDOW_MINIMIZED)) engine.resume();
        return;
      }
      default: return;
    }
  }
};

// The screens' areas on the desktop, for checking a remembered place.
std::vector<ScreenArea> screenAreas() {
  std::vector<ScreenArea> screens;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) screens.push_back({r.x, r.y, r.w, r.h});
  }
  return screens;
}

// Once the window and its renderer stand: a renderer may have made the
// window anew, dropping its minimum size.
void settleWindow(SDL_Window* window) { SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight); }

// On some desktops a window put somewhere (new, or back from full screen)
// gets its frame's corner, not its inside, at the place asked for, and would
// creep down by its title bar on every start. When the desktop next says
// where the framed window is, a window that is not at the place asked for
// is moved there once, now that its frame is known.
class PlaceKeeper {
 public:
  void keep(const WindowGeometry& g) {
    place_.reset();
    if (g.x && g.y && !g.fullscreen) place_ = {*g.x, *g.y};
  }
  void windowMoved(SDL_Window* window) {
    if (!place_ || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr);
    if (top == 0 && left == 0) return;  // not framed yet
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    if (x != place_->first || y != place_->second) SDL_SetWindowPosition(window, place_->first, place_->second);
    place_.reset();
  }

 private:
  std::optional<std::pair<int, int>> place_;
};

int runHeadless(const RuntimeOptions& o, const GameHooks& hooks, std::vector<ScriptCommand> script) {
  SdlSession sdl(0);
  HeadlessSession session(o, hooks, std::move(script));
  // Tools and tests ask for a scene to play it: the menu in its place
  // would answer another question.
  if (!o.scene.empty() && session.engine().scenes().current() != o.scene)
    throw FatalError("the scene " + o.scene + " could not be built");
  const double until = o.untilMs.value_or(session.lastScriptTime() + kDefaultTailMs);
  if (o.watch)
    session.runUntilInRealTime(until);
  else
    session.runUntil(until);
  session.finish();
  requireWholeLog(session.engine().log());
  return 0;
}

// A run in a window, one turn of its loop at a time: on the desktop the
// turns follow each other, each waiting until the next frame is due; in a
// browser the page calls one turn per animation frame.
class WindowRun {
 public:
  WindowRun(const RuntimeOptions& o, std::vector<ScriptCommand> script, const GameHooks& hooks)
      : o_(o),
        sdl_(hintedVideo()),
        engine_(EngineConfig{true, o.otherAudio, o.dataDir, o.events, true}),
        geometryFile_(engine_.documentPath("window")),
        remembered_(loadWindowGeometry(geometryFile_)),
        fullscreenForRun_(o.fullscreen),
        player_(std::move(script), hooks, o.scale),
        frameHook_(hooks.frame) {
    engine_.controllers().start();
    WindowGeometry geometry = remembered_;
    if (o.fullscreen) geometry.fullscreen = true;
    geometry = placeOnScreens(geometry, screenAreas());
    renderer_ = Renderer::window("Gorvanta", geometry, o.stretch);
    settleWindow(renderer_->sdlWindow());
    place_.keep(geometry);
    engine_.setFullscreenSwitch([this] { switchFullscreen(); });
    hooks.boot(engine_, o.scene);
    engine_.scenes().update();
    last_ = SDL_GetTicks64();
  }

  bool running() const { return running_; }

  // Takes the events that came, runs the frames that are due and draws the
  // picture. With wait, it first sleeps until the next frame is due or an
  // event comes.
  void turn(bool wait) {
    SDL_Event ev;
    const int waitMs = engine_.suspended() ? kSuspendedWaitMs : pacer_.waitMs(backlog_, SDL_GetTicks64() - last_);
    bool have = wait ? SDL_WaitEventTimeout(&ev, waitMs) : SDL_PollEvent(&ev);
    for (; have; have = SDL_PollEvent(&ev)) handle(ev);
    // Once a turn, suspended too: a level file saved from another window is
    // looked at while this one has no focus.
    if (frameHook_) frameHook_(engine_);
    Uint64 now = SDL_GetTicks64();
    // Suspended, no frame runs and none is owed for the time away.
    backlog_ = engine_.suspended() ? 0 : std::min(backlog_ + static_cast<double>(now - last_), kMaxCatchUpMs);
    last_ = now;
    while (running_ && backlog_ >= kFrameMs) {
      if (!player_.startFrame(engine_)) running_ = false;
      engine_.frame();
      lastFrameMs_ = engine_.now();
      engine_.advance();
      backlog_ -= kFrameMs;
      stepped_ = true;
      if (o_.untilMs && engine_.runTime() > *o_.untilMs) running_ = false;
      if (engine_.quitRequested() && kCanQuit) running_ = false;
    }
    // Hidden or minimised, nothing is drawn.
    if (!stepped_ || !running_ || !pacer_.visible(renderer_->sdlWindow())) return;
    if (engine_.scenes().currentGroup() != shownScene_.lock()) {
      // A new scene's pictures are loaded before its first frame is shown;
      // the time that takes is not made up by running frames in a burst.
      shownScene_ = engine_.scenes().currentGroup();
      if (renderer_->preload(engine_.stage(), engine_.laterSheets()) > 0) last_ = SDL_GetTicks64();
    }
    renderer_->draw(engine_.stage());
    renderer_->present();
    stepped_ = false;
  }

  // Remembers the window and writes the run's end.
  int finish() {
    WindowGeometry atEnd = renderer_->geometry();
    if (fullscreenForRun_) atEnd.fullscreen = remembered_.fullscreen;
    if (!saveWindowGeometry(geometryFile_, atEnd))
      console("warning: cannot remember the window's size in " + geometryFile_);
    logRunEnd(engine_, started_, lastFrameMs_);
    requireWholeLog(engine_.log());
    return 0;
  }

 private:
  static Uint32 hintedVideo() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    return SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  }

  void handle(const SDL_Event& ev) {
    if (ev.type == SDL_QUIT) running_ = false;
    if (ev.type == SDL_WINDOWEVENT) {
      focus_.windowEvent(ev.window, renderer_->sdlWindow(), engine_, touches_);
      if (ev.window.event == SDL_WINDOWEVENT_MOVED || ev.window.event == SDL_WINDOWEVENT_EXPOSED)
        place_.windowMoved(renderer_->sdlWindow());
      if (ev.window.event == SDL_WINDOWEVENT_MOVED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        renderer_->noteWindowChange();
      // A window shown again or resized is drawn again, all over.
      if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        stepped_ = true;
        renderer_->invalidate();
      }
    }
    if (auto key = keyFromSdl(ev)) engine_.input().pushKey(*key);
    engine_.controllers().handle(ev, engine_);
    touches_.handle(ev, engine_.input(), *renderer_);
  }

  // --fullscreen is for this run: until the player switches full screen,
  // the remembered full-screen state stays as it was.
  void switchFullscreen() {
    fullscreenForRun_ = false;
    const WindowGeometry before = renderer_->geometry();
    renderer_->switchFullscreen();
    SDL_Window* window = renderer_->sdlWindow();
    settleWindow(window);
    // Out of full screen, the window takes its own size and place again,
    // even when the game started in full screen and never had them.
    if (before.fullscreen) {
      SDL_SetWindowSize(window, before.width, before.height);
      if (before.x && before.y) SDL_SetWindowPosition(window, *before.x, *before.y);
      place_.keep({before.x, before.y, before.width, before.height, false});
    }
  }

  const RuntimeOptions& o_;
  SdlSession sdl_;
  Engine engine_;
  const std::string geometryFile_;
  const WindowGeometry remembered_;
  bool fullscreenForRun_;
  std::unique_ptr<Renderer> renderer_;
  PlaceKeeper place_;
  ScriptPlayer player_;
  std::function<void(Engine&)> frameHook_;
  TouchMapper touches_;
  FocusKeeper focus_;
  FramePacer pacer_;
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  double backlog_ = 0;
  double lastFrameMs_ = 0;
  Uint64 last_ = 0;
  bool running_ = true;
  bool stepped_ = true;              // frames have run since the last picture
  std::weak_ptr<Group> shownScene_;  // the scene whose pictures are loaded
};

#ifdef __EMSCRIPTEN__
// In a browser the page owns the loop: each animation frame is one turn,
// and the run lives as long as the page.
int runWindowed(const RuntimeOptions& o, const GameHooks& hooks, std::vector<ScriptCommand> script) {
  static RuntimeOptions options;
  options = o;
  static WindowRun* run = nullptr;
  run = new WindowRun(options, std::move(script), hooks);
  emscripten_set_main_loop(
      [] {
        try {
          run->turn(false);
          if (run->running()) return;
          run->finish();
        } catch (const FatalError& e) {
          std::cerr << "gorvanta: fatal: " << e.what() << '\n';
        }
        emscripten_cancel_main_loop();
      },
      0, true);
  return 0;
}
#else
int runWindowed(const RuntimeOptions& o, const GameHooks& hooks, std::vector<ScriptCommand> script) {
  WindowRun run(o, std::move(script), hooks);
  while (run.running()) run.turn(true);
  return run.finish();
}
#endif
}  // namespace

void logRunEnd(Engine& engine, std::chrono::steady_clock::time_point started, double lastFrameMs) {
  auto wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  engine.log().write("end", {{"frames", engine.clock().frame()}, {"virtualMs", lastFrameMs}, {"wallMs", wall}});
  engine.log().flush();
}

int run(const RuntimeOptions& options, const GameHooks& hooks) {
  std::vector<ScriptCommand> script;
  try {
    script = loadScript(options.script);
  } catch (const ScriptError& e) {
    std::cerr << "gorvanta: " << e.what() << '\n';
    return 2;
  }
  try {
    if (!options.assets.empty()) setAssetDir(options.assets);
    return options.headless ? runHeadless(options, hooks, std::move(script))
                            : runWindowed(options, hooks, std::move(script));
  } catch (const FatalError& e) {
    std::cerr << "gorvanta: fatal: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace engine
