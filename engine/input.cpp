/*
 * Queues finger and key input as it arrives and delivers it in order when dispatchPending() runs.
 * Key entries go to the engine's handler first, then to the game's. Finger entries pass through
 * deliver(), which keeps fingers_ up to date and then picks the stage handlers, the focused object
 * or the objects hit. Handlers may change focus, objects or the handler list while they run, so
 * the code works on copies and checks again before calls.
 */
#include "engine/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

const char* phaseName(Phase p) {
  switch (p) {
    case Phase::Began: return "began";
    case Phase::Moved: return "moved";
    case Phase::Stationary: return "stationary";
    case Phase::Ended: return "ended";
    case Phase::Cancelled: return "cancelled";
  }
  return "?";
}

// Ids count up and are not reused, so removing with an old id cannot hit a newer handler.
StageHandlerId Input::addStageHandler(std::function<void(TouchEvent&)> handler) {
  StageHandlerId id = nextStage_++;
  stage_.emplace_back(id, std::move(handler));
  return id;
}

void Input::removeStageHandler(StageHandlerId id) {
  stage_.erase(std::remove_if(stage_.begin(), stage_.end(), [id](const auto& h) { return h.first == id; }),
               stage_.end());
}

// Works only while the finger is tracked: a handler can claim it from its began event on, but
// during the lift the entry is already erased and the call does nothing. A null or dead object
// leaves the finger with no focus, back on hit testing.
void Input::setFocus(int finger, DisplayObject* object) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  it->second.stageFocus = false;
  it->second.focus.reset();
  if (object && object->alive()) it->second.focus = object->weak_from_this();
}

void Input::setStageFocus(int finger) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  it->second.focus.reset();
  it->second.stageFocus = true;
}

void Input::clearFocus() {
  for (auto& [id, f] : fingers_) {
    f.stageFocus = false;
    f.focus.reset();
  }
}

void Input::push(Phase phase, int finger, double x, double y) { pending_.push_back(Raw{phase, finger, x, y, {}}); }

void Input::pushToStage(Phase phase, int finger, double x, double y) {
  pending_.push_back(Raw{phase, finger, x, y, {}, true});
}

// Keys share the fingers' queue to keep their order of arrival; the finger fields are mere filler,
// since a set key marks the entry.
void Input::pushKey(const KeyEvent& key) {
  pending_.push_back(Raw{Phase::Began, 0, 0, 0, KeyInput{KeyInput::Kind::Press, key}});
}

void Input::pushFocusLost() { pending_.push_back(Raw{Phase::Began, 0, 0, 0, KeyInput{KeyInput::Kind::FocusLost, {}}}); }

// Calls the handlers directly, past the queue, fingers_ and blocked_, so it works at once even
// while input is blocked. Local bounds of 0 to 40 by 0 to 20 give the point (20, 10), which the
// world transform then maps to the stage.
void Input::press(DisplayObject& object) {
  if (!object.alive()) return;
  // Held for the whole press: a handler may remove the object.
  ObjectPtr held = object.shared_from_this();
  Bounds b = object.localBounds();
  double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2, sx = 0, sy = 0;
  object.worldTransform().apply(cx, cy, sx, sy);
  TouchEvent ev;
  ev.x = ev.xStart = sx;
  ev.y = ev.yStart = sy;
  ev.target = &object;
  ev.time = now_;
  for (Phase p : {Phase::Began, Phase::Ended}) {
    ev.phase = p;
    if (auto h = object.onTouch; h && object.alive()) h(ev);
  }
  TapEvent tapped{sx, sy, 0, &object};
  if (auto h = object.onTap; h && object.alive()) h(tapped);
}

void Input::dispatchPending(double now) {
  now_ = now;
  // Input pushed by a handler lands in the emptied pending_ and waits for the next dispatch, so
  // the loop's list never changes under it.
  std::vector<Raw> batch;
  batch.swap(pending_);
  for (const Raw& r : batch) {
    if (!r.key) {
      deliver(r, now);
    } else if (r.key->kind == KeyInput::Kind::Press && engineKeys_ && engineKeys_(r.key->key)) {
      continue;
    } else if (keyHandler_) {
      KeyInput key = *r.key;
      key.blocked = blocked_;
      auto handler = keyHandler_;
      handler(key);
    }
  }
}

// The lift is sent from where the finger went down, as its latest position is not stored.
// deliver() erases the entry, so the loop must not go on after it.
void Input::liftStageOnly(double now) {
  for (const auto& [id, f] : fingers_) {
    if (!f.stageOnly) continue;
    deliver(Raw{Phase::Ended, id, f.xStart, f.yStart, {}, true}, now);
    return;  // one at most: the controllers share one aiming finger
  }
}

void Input::deliver(const Raw& raw, double now) {
  auto it = fingers_.find(raw.finger);
  if (raw.phase == Phase::Began) {
    if (it != fingers_.end()) return;  // already down: a repeated press says nothing new
    // The player's own finger takes over from a controller's aiming finger
    // left down: that one lifts first, as if the stick let go.
    if (!raw.stageOnly) liftStageOnly(now);
    // A second finger refused here gets no entry, so its later moves and lift are dropped too.
    if (!multitouch_ && !fingers_.empty()) return;
    it = fingers_.emplace(raw.finger, Finger{raw.x, raw.y, !raw.stageOnly, raw.stageOnly, {}, raw.stageOnly}).first;
  } else if (it == fingers_.end()) {
    return;
  }
  Finger& f = it->second;
  // Once cleared, canTap stays cleared even if the finger comes back. From (100, 100), a move to
  // (106, 107) is about 9.2 px and keeps the tap; (108, 107) is about 10.6 px and loses it.
  if (std::hypot(raw.x - f.xStart, raw.y - f.yStart) > kTapSlopPx) f.canTap = false;
  const bool lifts = raw.phase == Phase::Ended || raw.phase == Phase::Cancelled;
  const bool taps = raw.phase == Phase::Ended && f.canTap;

  TouchEvent ev;
  ev.phase = raw.phase;
  ev.id = raw.finger;
  ev.x = raw.x;
  ev.y = raw.y;
  ev.xStart = f.xStart;
  ev.yStart = f.yStart;
  ev.time = now;
  // Clearing the focus (after a shot) does not send a stage-only finger
  // to the objects under it.
  const bool stageFocus = f.stageFocus || raw.stageOnly;
  ObjectPtr focus = f.focus.lock();
  // f dangles after this, so everything needed from it has been copied above. Erasing before the
  // blocked_ test keeps a finger that lifts during a transition from staying down.
  if (lifts) fingers_.erase(it);
  if (blocked_) return;

  if (stageFocus) {
    toStage(ev);
  } else if (focus && focus->alive()) {
    ev.target = focus.get();
    // The result is ignored: a focused object's event goes no further, even when its handler
    // returns false.
    if (auto h = focus->onTouch) h(ev);
  } else {
    bool handled = false;
    for (const ObjectPtr& o : hits(raw.x, raw.y)) {
      if (!o->alive() || !o->onTouch) continue;
      ev.target = o.get();
      auto h = o->onTouch;
      if (h(ev)) {
        handled = true;
        break;
      }
    }
    ev.target = nullptr;
    if (!handled) toStage(ev);
  }
  // The tap runs a fresh hit test after the lift's handlers, so it goes to what is under the
  // finger now, not to the focused object.
  if (taps) tap(raw.x, raw.y, raw.finger);
}

void Input::toStage(TouchEvent& ev) {
  ev.target = nullptr;
  // Iterating a copy lets handlers add or remove others: one removed midway is skipped, one added
  // first hears the next event.
  auto handlers = stage_;
  for (auto& [id, h] : handlers) {
    bool stillThere = std::any_of(stage_.begin(), stage_.end(), [id = id](const auto& s) { return s.first == id; });
    if (stillThere) h(ev);
  }
}

void Input::tap(double x, double y, int finger) {
  if (blocked_) return;
  TapEvent ev{x, y, finger, nullptr};
  for (const ObjectPtr& o : hits(x, y)) {
    if (!o->alive() || !o->onTap) continue;
    ev.target = o.get();
    auto h = o->onTap;
    if (h(ev)) break;
  }
}

namespace {
// Top-most first; a group follows the children it contains, so a handler
// on a group hears what its children let through.
void collect(const ObjectPtr& o, double x, double y, std::vector<ObjectPtr>& out) {
  // A hidden or dead group takes its whole subtree out of the hit test.
  if (!o->alive() || !o->visible()) return;
  if (auto* g = dynamic_cast<Group*>(o.get())) {
    auto kids = g->children();
    for (auto k = kids.rbegin(); k != kids.rend(); ++k) collect(*k, x, y, out);
    if ((o->onTouch || o->onTap) && g->contains(x, y)) out.push_back(o);
    return;
  }
  if ((o->onTouch || o->onTap) && o->contains(x, y)) out.push_back(o);
}
}  // namespace

// The list owns its objects, so one that a handler removes stays valid until the dispatch is over.
std::vector<ObjectPtr> Input::hits(double x, double y) const {
  std::vector<ObjectPtr> out;
  if (auto root = root_.lock()) collect(root, x, y, out);
  return out;
}

}  // namespace engine
