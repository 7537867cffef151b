// Touch input: one event stream per finger (the mouse is finger 0), handed
// to the objects under the finger from the top down, then to the stage-wide
// handlers. A finger that lifts close to where it went down also taps.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace engine {

enum class Phase { Began, Moved, Stationary, Ended, Cancelled };
const char* phaseName(Phase p);

struct TouchEvent {
  Phase phase = Phase::Began;
  int id = 0;  // the finger
  double x = 0, y = 0, xStart = 0, yStart = 0;
  double time = 0;
  // The object whose handler gets the event; null for stage handlers.
  DisplayObject* target = nullptr;
};

struct TapEvent {
  double x = 0, y = 0;
  int id = 0;
  DisplayObject* target = nullptr;
};

// A finger that stays within this many stage pixels of where it went down
// taps when it lifts; once it has strayed further it no longer can.
constexpr double kTapSlopPx = 10.0;

using StageHandlerId = int;

// A key press (and its release), named as SDL names keys ("Escape",
// "Return", "Space", "Left", "R", "F11"), with the modifiers held.
struct KeyEvent {
  std::string key;
  bool ctrl = false, alt = false, shift = false;
  bool operator==(const KeyEvent&) const = default;
};

// What the keyboard and the window tell the game, besides fingers.
struct KeyInput {
  enum class Kind { Press, FocusLost };
  Kind kind = Kind::Press;
  KeyEvent key;  // for a press
  // Set while a scene transition runs: the game lets only the keys that
  // act on the window and the run (full screen, quit) through then.
  bool blocked = false;
};

class Input {
 public:
  // The stage's root group: objects are hit-tested under it.
  void setRoot(const GroupPtr& root) { root_ = root; }
  void setMultitouch(bool on) { multitouch_ = on; }
  bool multitouch() const { return multitouch_; }
  // While blocked (a scene transition runs), fingers are tracked but reach
  // nothing.
  void setBlocked(bool b) { blocked_ = b; }

  StageHandlerId addStageHandler(std::function<void(TouchEvent&)> handler);
  void removeStageHandler(StageHandlerId id);
  size_t stageHandlerCount() const { return stage_.size(); }

  // Focus: every later event of the finger goes to that object only. The
  // stage focus sends them to the stage handlers only; null clears it.
  void setFocus(int finger, DisplayObject* object);
  void setStageFocus(int finger);
  void clearFocus();

  // Raw finger input in stage coordinates, delivered in the frame's input
  // phase in the order it arrived.
  void push(Phase phase, int finger, double x, double y);
  // A finger that only the stage handlers hear, wherever it is and whatever
  // lies under it, and that never taps: a controller's aiming finger.
  void pushToStage(Phase phase, int finger, double x, double y);
  // Key presses and the window losing focus, delivered in the frame's
  // input phase after the fingers that came before them. While input is
  // blocked they arrive marked so.
  void pushKey(const KeyEvent& key);
  void pushFocusLost();
  void setKeyHandler(std::function<void(const KeyInput&)> handler) { keyHandler_ = std::move(handler); }
  // The keys the engine answers itself, on every screen and even while
  // input is blocked: a press the handler takes (returns true for) never
  // reaches the game's key handler.
  void setEngineKeys(std::function<bool(const KeyEvent&)> handler) { engineKeys_ = std::move(handler); }

  void dispatchPending(double now);
  size_t fingersDown() const { return fingers_.size(); }
  bool fingerDown(int finger) const { return fingers_.count(finger) > 0; }

  // Presses an object as a finger tapping it would: its touch handler hears
  // a began and an ended phase, then its tap handler a tap at its centre.
  // Used by keys that stand for a button.
  void press(DisplayObject& object);

 private:
  struct Finger {
    double xStart, yStart;
    bool canTap;
    bool stageFocus;
    std::weak_ptr<DisplayObject> focus;
    bool stageOnly = false;
  };
  struct Raw {
    Phase phase;
    int finger;
    double x, y;
    std::optional<KeyInput> key;  // set for a key or focus event
    bool stageOnly = false;
  };
  void deliver(const Raw& raw, double now);
  void liftStageOnly(double now);
  void toStage(TouchEvent& ev);
  void tap(double x, double y, int finger);
  std::vector<ObjectPtr> hits(double x, double y) const;

  std::weak_ptr<Group> root_;
  bool multitouch_ = false;
  bool blocked_ = false;
  std::map<int, Finger> fingers_;
  std::vector<Raw> pending_;
  std::vector<std::pair<StageHandlerId, std::function<void(TouchEvent&)>>> stage_;
  StageHandlerId nextStage_ = 1;
  std::function<void(const KeyInput&)> keyHandler_;
  std::function<bool(const KeyEvent&)> engineKeys_;
  double now_ = 0;
};

}  // namespace engine
