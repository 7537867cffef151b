#include "app/slider.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/engine.h"

namespace slider {

namespace {
constexpr double kCardCentreY = kCardHeight / 2;
// Where a card from 2 on stands, in the outer group, while the carousel
// rests on it (card 1 stands at half its width).
constexpr double kRestingCardX = 135.0;

// The carousel's state, kept for the run and reset by init().
struct Carousel {
  engine::GroupPtr outer;
  engine::GroupPtr slides;
  bool dragging = false;
  int settled = 1;
  double touchStartX = 0;
  double slidesStartX = 0;  // the slides group's x when the touch started
  double lastTouchX = 0;
  double lastTouchTime = 0;
  // The x step of the latest move event, of this touch or an earlier one:
  // a touch that never moves is released with the movement before it.
  double lastMovement = 0;
  std::optional<engine::TweenId> snap;
  int snapTarget = 1;  // the card the running snap goes to
  std::function<void(int, int)> heading;
};

Carousel& carousel(engine::Engine& eng) { return eng.module<Carousel>(); }

void cancelSnap(engine::Engine& eng, Carousel& c) {
  if (c.snap) eng.tweens().cancel(*c.snap);
  c.snap.reset();
}

int slideCount(const Carousel& c) { return static_cast<int>(c.slides->numChildren()); }

void scaleSlide(const Carousel& c, int k, double scale) {
  if (auto card = c.slides->child(static_cast<size_t>(k - 1))) card->setScale(scale, scale);
}

int nearestSlide(double slidesX) {
  return 1 + static_cast<int>(std::floor((kSlideSpacing / 2 - slidesX) / kSlideSpacing));
}

bool onSlidesTouch(engine::Engine& eng, engine::TouchEvent& event) {
  switch (event.phase) {
    case engine::Phase::Began: startDrag(eng, event); break;
    case engine::Phase::Ended: endDrag(eng, event); break;
    case engine::Phase::Moved:
    case engine::Phase::Stationary:
    case engine::Phase::Cancelled: dragMove(eng, event); break;
  }
  return true;
}
}  // namespace

void init(engine::Engine& eng) {
  Carousel& c = carousel(eng);
  cancelSnap(eng, c);
  c = Carousel{};
  c.outer = engine::Group::create();
  c.outer->name = "slider";
  c.slides = engine::Group::create();
  c.slides->name = "slides";
  c.slides->onTouch = [&eng](engine::TouchEvent& event) { return onSlidesTouch(eng, event); };
  c.outer->insert(c.slides);
}

const engine::GroupPtr& getSprite(engine::Engine& eng) { return carousel(eng).outer; }

void addSlide(engine::Engine& eng, const engine::ObjectPtr& card) {
  Carousel& c = carousel(eng);
  c.slides->insert(card);
  const int k = slideCount(c);
  if (k == 1) {
    card->setPosition(kCardWidth / 2, kCardCentreY);
  } else {
    card->setScale(kNeighbourScale, kNeighbourScale);
    card->setPosition((k - 1) * kSlideSpacing + kRestingCardX, kCardCentreY);
  }
}

void tapCb(engine::Engine& eng, int k) { snapToSlide(eng, k, kTapCbSpeed); }

engine::ObjectPtr settledSlide(engine::Engine& eng) {
  Carousel& c = carousel(eng);
  return c.slides ? c.slides->child(static_cast<size_t>(c.settled - 1)) : nullptr;
}

void stepSlide(engine::Engine& eng, int direction) {
  Carousel& c = carousel(eng);
  if (!c.slides || c.dragging) return;
  const int from = c.snap ? c.snapTarget : c.settled;
  const int to = std::clamp(from + direction, 1, slideCount(c));
  const double distance = std::abs(c.slides->x() + (to - 1) * kSlideSpacing);
  snapToSlide(eng, to, std::max(kSnapSpeed, 1000.0 * distance / kMaxStepGlideMs));
}

void onHeading(engine::Engine& eng, std::function<void(int card, int cards)> listener) {
  carousel(eng).heading = std::move(listener);
}

void startDrag(engine::Engine& eng, const engine::TouchEvent& event) {
  Carousel& c = carousel(eng);
  c.dragging = true;
  c.touchStartX = event.x;
  c.lastTouchX = event.x;
  c.slidesStartX = c.slides->x();
  c.lastTouchTime = eng.now();
  cancelSnap(eng, c);
}

void dragMove(engine::Engine& eng, const engine::TouchEvent& event) {
  Carousel& c = carousel(eng);
  if (!c.dragging) startDrag(eng, event);
  c.lastMovement = event.x - c.lastTouchX;
  c.lastTouchX = event.x;
  c.lastTouchTime = eng.now();
  c.slides->setX(c.slidesStartX + (event.x - c.touchStartX));
}

void endDrag(engine::Engine& eng, const engine::TouchEvent&) {
  Carousel& c = carousel(eng);
  c.dragging = false;
  const double dtMs = std::max(eng.now() - c.lastTouchTime, kMinReleaseDtMs);
  const double velocity = c.lastMovement / (dtMs / 1000.0);
  int target = 0;
  double speed = kSnapSpeed;
  if (std::abs(velocity) > kFlickSpeed) {
    // A flick to the right goes one card back, to the left one card on.
    target = c.settled - (velocity > 0 ? 1 : -1);
    speed = velocity;
  } else {
    target = nearestSlide(c.slides->x());
  }
  if (target < 1 || target > slideCount(c)) {
    // Beyond either end: back to where the carousel last rested.
    target = c.settled;
    speed = kSnapSpeed;
  }
  snapToSlide(eng, target, speed);
}

void snapToSlide(engine::Engine& eng, int k, double speed) {
  Carousel& c = carousel(eng);
  cancelSnap(eng, c);
  c.snapTarget = k;
  if (c.heading) c.heading(k, slideCount(c));
  const double destination = -(k - 1) * kSlideSpacing;
  const double durationMs = 1000.0 * std::abs(c.slides->x() - destination) / std::abs(speed);
  c.snap = eng.tweens().to(c.slides, engine::TweenParams{.time = durationMs,
                                                         .easing = engine::Easing::InOutQuad,
                                                         .x = destination,
                                                         .onComplete = [&eng] { onSnapComplete(eng); }});
}

void onSnapComplete(engine::Engine& eng) {
  Carousel& c = carousel(eng);
  c.snap.reset();
  c.settled = nearestSlide(c.slides->x());
  c.slidesStartX = c.slides->x();
  // Only the settled card and its two neighbours change: a card that was
  // full size elsewhere stays so until it next neighbours the settled one.
  if (c.settled > 1) scaleSlide(c, c.settled - 1, kNeighbourScale);
  if (c.settled < slideCount(c)) scaleSlide(c, c.settled + 1, kNeighbourScale);
  scaleSlide(c, c.settled, 1.0);
}

}  // namespace slider
