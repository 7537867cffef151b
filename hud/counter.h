// The HUD counters: a whole number drawn from digit images, right-aligned
// on a fixed anchor so that a number gaining a digit grows to the left.
// There are three, each one instance for the run: score() (overlapping
// "o" digits centred on the cursor), shots() (abutting "y" digits) and
// timeout() (abutting "o" digits in a 200 x 100 frame that stands on the
// stage outside every scene, made once per run).
#pragma once

#include "engine/display.h"

namespace engine {
class Engine;
}

namespace hud {

struct CounterOptions {
  double x = 0, y = 0;  // the group's position in its parent
  double alpha = 1;
};

struct CounterStyle;  // what tells the three counters apart

class Counter {
 public:
  explicit Counter(const CounterStyle& style);

  // Each init first makes a new group where the counter's rules say so:
  // score and shots when there is none or it has been destroyed (a new
  // score group shows 0 at (-1000, -1000); a new shots group keeps the
  // value and draws nothing), timeout never (its group exists from the
  // first use). All return the group.
  //
  // Hides the counter (alpha 0); position and value stay.
  engine::GroupPtr init();
  // Hides the counter, sets the value and redraws it.
  engine::GroupPtr init(int value);
  // Moves the group and sets its alpha; shots also redraws its value.
  engine::GroupPtr init(const CounterOptions& options);

  // Rebuilds the digits from the value. A value below 0 is drawn as 0:
  // there is no image for a minus sign.
  void update();
  int getScore() const { return value_; }
  void setScore(int value);
  // The counter's group; may be destroyed (not alive) once the scene that
  // held it is gone, until the next init.
  const engine::GroupPtr& group() const { return group_; }

 private:
  void makeGroup();
  engine::GroupPtr liveGroup();

  const CounterStyle& style_;
  engine::GroupPtr group_;
  int value_ = 0;
};

Counter& score(engine::Engine& eng);
Counter& shots(engine::Engine& eng);
Counter& timeout(engine::Engine& eng);

}  // namespace hud
