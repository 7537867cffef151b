// Aiming and firing: one drag anywhere on the stage turns the arrow
// (vertical movement, half a degree per pixel) and stretches it (horizontal
// movement towards the side the gun shoots at, two pixels per pixel); lifting
// the last finger fires a potato along it 100 ms later.
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "hud/counter.h"
#include "rules/above_shots.h"
#include "rules/common.h"
#include "rules/first_shot_hint.h"
#include "rules/level_context.h"
#include "rules/level_state.h"
#include "rules/rules_module.h"
#include "rules/scoring.h"
#include "rules/shot_hint.h"
#include "rules/shot_trail.h"

namespace rules {

namespace {
constexpr double kMaxRotation = 85;
constexpr double kMinRotation = -265;
constexpr double kMinWidth = 50;
constexpr double kMaxWidth = 250;
constexpr double kArrowWidth = 250;
constexpr double kJumpFilterPx = 40;  // larger jumps between two samples are sampled but not applied
constexpr double kFireDelayMs = 100;
constexpr double kPotatoRadius = 5;
constexpr double kPi = 3.14159265358979323846;

void fireAfterRelease() {
  LevelState& s = state();
  if (s.touchingScreen < 0) s.touchingScreen = 0;
  if (s.touchingScreen == 0) {
    firePotato();
    engine::Engine::current().input().clearFocus();
  }
}

void turnArrow(LevelState& s, engine::Image& power, engine::Image& outline, double y) {
  if (s.lastY == 0) {
    s.lastY = y;
    return;
  }
  if (std::abs(s.lastY - y) < kJumpFilterPx) {
    double turn = (s.lastY - y) / 2;
    if (s.reverse == 1) turn = -turn;
    double r = outline.rotation() - turn;
    if (r > kMaxRotation) {
      r = kMaxRotation;
    } else if (r < kMinRotation) {
      r = kMinRotation;
    }
    power.setRotation(r);
    outline.setRotation(r);
    s.angle = r;
  }
  s.lastY = y;
}

void stretchArrow(LevelState& s, engine::Image& power, double x) {
  if (s.lastX == 0) {
    s.lastX = x;
    return;
  }
  if (std::abs(s.lastX - x) < kJumpFilterPx) {
    double stretch = 2 * (x - s.lastX);
    if (s.reverse == 1) stretch = -stretch;
    double w = std::clamp(power.width() + stretch, kMinWidth, kMaxWidth);
    power.setSize(w, power.height());
    s.power = s.powerFactor * w / kArrowWidth;
  }
  s.lastX = x;
}
void launchPotato(double x, double y, double ix, double iy) {
  LevelState& s = state();
  RulesModule& m = rulesModule();
  auto& eng = engine::Engine::current();
  auto game = s.game.lock();
  if (!game) return;
  auto potato = engine::Image::create("potato.png", 9, 10);
  potato->name = "potato";
  potato->setPosition(x, y);
  m.currentPotato = engine::Handle<engine::DisplayObject>(std::static_pointer_cast<engine::DisplayObject>(potato));
  m.potatoFired = true;
  game->insert(potato);
  raiseAboveShots();
  engine::BodyDef def;
  def.type = engine::BodyType::Dynamic;
  def.bullet = true;
  engine::BodyPart part;
  part.shape = engine::BodyPart::Shape::Circle;
  part.radius = kPotatoRadius;
  part.friction = 0.3;
  part.bounce = 0.2;
  part.density = 1.1;
  def.parts.push_back(part);
  eng.physics().addBody(potato, def).applyLinearImpulse(ix, iy);
  eng.log().write("fire",
                  {{"x", x}, {"y", y}, {"angle", s.angle}, {"power", s.power}, {"shotsLeft", hud::shots().getScore()}});
  startListening(*potato);
  followShot(potato);
  clearShotHint();
  hideArrow();
}
}  // namespace

namespace {
// A touch while the last shot is still under way shows the arrow faded, so
// the player sees the gun is not ready; it comes back at full strength the
// moment the gun is free again.
constexpr double kNotReadyAlpha = 0.35;

void setArrow(bool visible, double alpha) {
  LevelState& s = state();
  for (engine::Image* a : {s.arrowPower.get(), s.arrowOutline.get()}) {
    if (!a) continue;
    a->setVisible(visible);
    a->setAlpha(alpha);
  }
}

bool arrowFaded() {
  const auto* a = state().arrowOutline.get();
  return a && a->visible() && a->alpha() < 1;
}

// Held only because a shot is under way (no overlay, no outcome, a shot
// still to come), the gun will be ready again.
bool gunReloading() {
  const LevelState& s = state();
  return s.holdFiring && !s.gamePaused && rulesModule().outcomeShown == Outcome::None && shotsLeft() > 0;
}
}  // namespace

void hideArrow() {
  setArrow(false, 1);
  state().holdFiring = true;
}

void freeFiring() {
  LevelState& s = state();
  if (s.gamePaused) return;
  s.holdFiring = false;
  if (arrowFaded()) setArrow(true, 1);
}

void showArrow() {
  LevelState& s = state();
  if (hud::shots().getScore() == 0) {
    retry();
    return;
  }
  setArrow(true, 1);
  s.holdFiring = false;
}

namespace {
// Every finger the aiming counted on is counted off exactly once, also when
// it lifts while firing is held: otherwise the count would stay too high and
// the gun never fire again in this level. A finger it never counted (one
// that went down on a tap area, or while firing was held) is not counted off.
void countOff(LevelState& s, int finger) {
  if (rulesModule().countedFingers.erase(finger) > 0) s.touchingScreen = std::max(0, s.touchingScreen - 1);
}
}  // namespace

void rotateArrowAndSetPower(engine::TouchEvent& event) {
  LevelState& s = state();
  auto& eng = engine::Engine::current();
  const bool lifts = event.phase == engine::Phase::Ended || event.phase == engine::Phase::Cancelled;
  if (s.holdFiring) {
    if (lifts) countOff(s, event.id);
    if (event.phase == engine::Phase::Began && gunReloading()) setArrow(true, kNotReadyAlpha);
    return;
  }
  switch (event.phase) {
    case engine::Phase::Began:
      s.lastX = 0;
      s.lastY = 0;
      if (rulesModule().countedFingers.insert(event.id).second) s.touchingScreen++;
      showArrow();
      break;
    case engine::Phase::Moved: {
      showArrow();
      eng.input().setStageFocus(event.id);
      auto* power = s.arrowPower.get();
      auto* outline = s.arrowOutline.get();
      if (!power || !outline || s.holdFiring) break;
      turnArrow(s, *power, *outline, event.y);
      stretchArrow(s, *power, event.x);
      break;
    }
    case engine::Phase::Ended:
    case engine::Phase::Cancelled:
      s.lastX = 0;
      s.lastY = 0;
      countOff(s, event.id);
      later(kFireDelayMs, fireAfterRelease);
      break;
    case engine::Phase::Stationary: showArrow(); break;
  }
}

namespace {
void detachAiming() {
  RulesModule& m = rulesModule();
  if (!m.aiming) return;
  engine::Engine::current().input().removeStageHandler(*m.aiming);
  m.aiming.reset();
}

}  // namespace

void attachAiming() {
  RulesModule& m = rulesModule();
  if (m.aiming) return;
  m.aiming = engine::Engine::current().input().addStageHandler(rotateArrowAndSetPower);
  if (auto* l = level()) l->atLeave(detachAiming);
}

void firePotato() {
  LevelState& s = state();
  if (s.holdFiring || hud::shots().getScore() < 1) return;
  auto& eng = engine::Engine::current();
  RulesModule& m = rulesModule();
  if (m.soundOn == 1 && m.gunshotSound) eng.audio().playSound(m.gunshotSound);
  firstShotFired();
  setShotsLeft(hud::shots().getScore() - 1);
  double rad = s.angle * kPi / 180.0;
  launchPotato(s.potatoX, s.potatoY, s.power * std::cos(rad), s.power * std::sin(rad));
}

void firePotato(double x, double y) {
  LevelState& s = state();
  if (s.holdFiring || hud::shots().getScore() < 0) return;
  launchPotato(x, y, 1, 0);
}

}  // namespace rules
