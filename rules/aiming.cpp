// Aiming and firing: one drag anywhere on the stage turns the arrow
// (vertical movement, half a degree per pixel) and stretches it (horizontal
// movement towards the side the gun shoots at, two pixels per pixel); lifting
// the last finger fires a potato along it 100 ms later.
#include <algorithm>
#include <cmath>

#include "art/picture_sizes.h"
#include "engine/engine.h"
#include "hud/counter.h"
#include "rules/above_shots.h"
#include "rules/common.h"
#include "rules/first_shot_hint.h"
#include "rules/level_context.h"
#include "rules/scoring.h"
#include "rules/shot_hint.h"
#include "rules/shot_trail.h"

namespace rules {

namespace {
constexpr double kMaxRotation = 85;
constexpr double kMinRotation = -265;
constexpr double kMinWidth = 50;
// The arrow stretches up to its picture's full length, which is full power.
constexpr double kArrowWidth = art::kArrowPower.width;
constexpr double kMaxWidth = kArrowWidth;
constexpr double kJumpFilterPx = 40;  // larger jumps between two samples are sampled but not applied
constexpr double kFireDelayMs = 100;
constexpr double kPotatoRadius = 5;
constexpr double kPi = 3.14159265358979323846;

void fireAfterRelease(LevelContext& level) {
  LevelState& s = level;
  if (s.touchingScreen < 0) s.touchingScreen = 0;
  if (s.touchingScreen == 0) {
    firePotato(level);
    level.engine().input().clearFocus();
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
void launchPotato(LevelContext& level, double x, double y, double ix, double iy) {
  LevelState& s = level;
  LevelState& m = level;
  auto& eng = level.engine();
  auto game = s.game.lock();
  if (!game) return;
  auto potato = engine::Image::create(art::kPotato.name(), art::kPotato.width, art::kPotato.height);
  potato->name = "potato";
  potato->setPosition(x, y);
  m.currentPotato = engine::Handle<engine::DisplayObject>(std::static_pointer_cast<engine::DisplayObject>(potato));
  m.potatoFired = true;
  game->insert(potato);
  raiseAboveShots(level);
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
                  {{"x", x}, {"y", y}, {"angle", s.angle}, {"power", s.power}, {"shotsLeft", shotsLeft(level)}});
  startListening(level, *potato);
  followShot(level, potato);
  clearShotHint(level);
  hideArrow(level);
}
}  // namespace

namespace {
// A touch while the last shot is still under way shows the arrow faded, so
// the player sees the gun is not ready; it comes back at full strength the
// moment the gun is free again.
constexpr double kNotReadyAlpha = 0.35;

void setArrow(LevelState& s, bool visible, double alpha) {
  for (engine::Image* a : {s.arrowPower.get(), s.arrowOutline.get()}) {
    if (!a) continue;
    a->setVisible(visible);
    a->setAlpha(alpha);
  }
}

bool arrowFaded(const LevelState& s) {
  const auto* a = s.arrowOutline.get();
  return a && a->visible() && a->alpha() < 1;
}

// Held only because a shot is under way (no overlay, no outcome, a shot
// still to come), the gun will be ready again.
bool gunReloading(LevelContext& level) {
  const LevelState& s = level;
  return s.holdFiring && !s.gamePaused && s.outcomeShown == Outcome::None && shotsLeft(level) > 0;
}
}  // namespace

void hideArrow(LevelContext& level) {
  setArrow(level, false, 1);
  level.holdFiring = true;
}

void freeFiring(LevelContext& level) {
  LevelState& s = level;
  if (s.gamePaused) return;
  s.holdFiring = false;
  if (arrowFaded(s)) setArrow(s, true, 1);
}

void showArrow(LevelContext& level) {
  LevelState& s = level;
  if (shotsLeft(level) == 0) {
    retry(level);
    return;
  }
  setArrow(s, true, 1);
  s.holdFiring = false;
}

namespace {
// Every finger the aiming counted on is counted off exactly once, also when
// it lifts while firing is held: otherwise the count would stay too high and
// the gun never fire again in this level. A finger it never counted (one
// that went down on a tap area, or while firing was held) is not counted off.
void countOff(LevelState& s, int finger) {
  if (s.countedFingers.erase(finger) > 0) s.touchingScreen = std::max(0, s.touchingScreen - 1);
}
}  // namespace

void rotateArrowAndSetPower(LevelContext& level, engine::TouchEvent& event) {
  LevelState& s = level;
  auto& eng = level.engine();
  const bool lifts = event.phase == engine::Phase::Ended || event.phase == engine::Phase::Cancelled;
  if (s.holdFiring) {
    if (lifts) countOff(s, event.id);
    if (event.phase == engine::Phase::Began && gunReloading(level)) setArrow(s, true, kNotReadyAlpha);
    return;
  }
  switch (event.phase) {
    case engine::Phase::Began:
      s.lastX = 0;
      s.lastY = 0;
      if (s.countedFingers.insert(event.id).second) s.touchingScreen++;
      showArrow(level);
      break;
    case engine::Phase::Moved: {
      showArrow(level);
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
      level.after(kFireDelayMs, [&level] { fireAfterRelease(level); });
      break;
    case engine::Phase::Stationary: showArrow(level); break;
  }
}

void attachAiming(LevelContext& level) {
  if (level.aiming) return;
  // The handler goes when the level is left, before the level does.
  level.aiming =
      level.engine().input().addStageHandler([&level](engine::TouchEvent& e) { rotateArrowAndSetPower(level, e); });
  level.atLeave([&level] {
    if (!level.aiming) return;
    level.engine().input().removeStageHandler(*level.aiming);
    level.aiming.reset();
  });
}

void firePotato(LevelContext& level) {
  LevelState& s = level;
  if (s.holdFiring || shotsLeft(level) < 1) return;
  auto& eng = level.engine();
  const Run& run = level.run();
  if (s.soundOn == 1 && run.gunshotSound) eng.audio().playSound(run.gunshotSound);
  firstShotFired(level);
  setShotsLeft(level, shotsLeft(level) - 1);
  double rad = s.angle * kPi / 180.0;
  launchPotato(level, s.potatoX, s.potatoY, s.power * std::cos(rad), s.power * std::sin(rad));
}

void firePotato(LevelContext& level, double x, double y) {
  if (level.holdFiring || shotsLeft(level) < 0) return;
  launchPotato(level, x, y, 1, 0);
}

}  // namespace rules
