#include "hud/counter.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"

namespace hud {

struct CounterStyle {
  const char* digitPrefix;  // "o": "o0.png" to "o9.png"
  // The group is made once, at the counter's first use, holds the frame
  // rectangle below its digits and stands on the stage; never remade.
  bool framedOnStage;
  bool newGroupShowsZero;  // a new group stands at (-1000, -1000) showing 0
  bool redrawsOnOptions;
  bool centresDigits;  // else a digit's right edge stands at the cursor
  double stepDivisor;  // the cursor moves left by a digit's width / this
};

namespace {

constexpr double kRightMargin = 10;
constexpr double kFrameWidth = 200, kFrameHeight = 100;

constexpr CounterStyle kScore{"o", false, true, false, true, 1.4};
constexpr CounterStyle kShots{"y", false, false, true, false, 1};
constexpr CounterStyle kTimeout{"o", true, false, false, false, 1};

std::string imageFor(const CounterStyle& style, char c) {
  return c == ' ' ? std::string("space.png") : std::string(style.digitPrefix) + c + ".png";
}

// One instance of each counter per run.
struct ScoreModule {
  Counter counter{kScore};
};
struct ShotsModule {
  Counter counter{kShots};
};
struct TimeoutModule {
  Counter counter{kTimeout};
  bool onStage = false;  // its frame is put on the stage at its first use
};

}  // namespace

Counter::Counter(const CounterStyle& style) : style_(style) {
  if (style_.framedOnStage) makeGroup();
}

engine::GroupPtr Counter::init() {
  liveGroup()->setAlpha(0);
  return group_;
}

engine::GroupPtr Counter::init(int value) {
  liveGroup()->setAlpha(0);
  setScore(value);
  return group_;
}

engine::GroupPtr Counter::init(const CounterOptions& options) {
  liveGroup()->setPosition(options.x, options.y);
  group_->setAlpha(options.alpha);
  if (style_.redrawsOnOptions) update();
  return group_;
}

void Counter::setScore(int value) {
  value_ = value;
  update();
}

void Counter::update() {
  // The frame rectangle, if any, stays below the digits as the first child.
  if (auto old = group_->child(style_.framedOnStage ? 1 : 0)) old->removeSelf();
  auto digits = engine::Group::create();
  group_->insert(digits);
  double cursor = group_->width() - kRightMargin;
  const double row = group_->height() / 2;
  const std::string text = std::to_string(std::max(0, value_));
  for (auto c = text.rbegin(); c != text.rend(); ++c) {
    const std::string file = imageFor(style_, *c);
    int naturalW = 0, naturalH = 0;
    engine::naturalImageSize(file, naturalW, naturalH);
    // The digit images are made at twice the size they are shown at.
    const double w = naturalW / 2.0, h = naturalH / 2.0;
    auto digit = engine::Image::create(file, w, h);
    digits->insert(digit);
    digit->setPosition(style_.centresDigits ? cursor : cursor - w / 2, row);
    cursor -= w / style_.stepDivisor;
  }
}

void Counter::makeGroup() {
  group_ = engine::Group::create();
  if (style_.framedOnStage) {
    // Never shown, but measured: it fixes where the digits stand.
    auto frame = engine::Rect::create(0, 0, kFrameWidth, kFrameHeight);
    frame->setAlpha(0);
    group_->insert(frame);
    group_->insert(engine::Group::create());
  }
  if (style_.newGroupShowsZero) {
    group_->setPosition(-1000, -1000);
    value_ = 0;
    update();
  }
}

engine::GroupPtr Counter::liveGroup() {
  if (!style_.framedOnStage && (!group_ || !group_->alive())) makeGroup();
  return group_;
}

Counter& score(engine::Engine& eng) { return eng.module<ScoreModule>().counter; }
Counter& shots(engine::Engine& eng) { return eng.module<ShotsModule>().counter; }
Counter& timeout(engine::Engine& eng) {
  TimeoutModule& m = eng.module<TimeoutModule>();
  if (!m.onStage) {
    m.onStage = true;
    eng.stage()->insert(m.counter.group());
  }
  return m.counter;
}

}  // namespace hud
