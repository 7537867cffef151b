// Blasts: the explosion animation with its sound, and everything it does to
// what lies near it: figures removed and scored, dynamite set off, boxes
// pushed, and what the level's machinery adds (rules/blast_reactions.h);
// then the settlement bonuses, and firing freed again after the animation.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "rules/blast_reactions.h"
#include "rules/common.h"
#include "rules/level_context.h"
#include "rules/overlay.h"
#include "rules/scoring.h"

namespace rules {

namespace {
constexpr int kCell = 256;
constexpr int kFrames = 16;
constexpr double kAnimationMs = 2000;
constexpr double kScale = 1.1;
constexpr double kFadeMs = 1000;
constexpr double kFreeFiringMs = 1000;

constexpr int kDynamiteReach = 40;
constexpr int kFigureReach = 33;

constexpr int kFigurePoints = 10000;
constexpr int kShotLeftPoints = 1000;
constexpr int kChainOf2 = 5000;
constexpr int kChainOf3 = 7500;

using engine::DisplayObject;
using engine::Handle;

// A level that has gone matches no level, whatever its address.
struct Registered {
  std::weak_ptr<const LevelContext> level;
  // Not owned: a reaction must be taken off with removeBlastReaction before it is destroyed, or a
  // later blast in its level would call a dangling pointer.
  BlastReaction* reaction;
};

std::vector<Registered>& registered() {
  static std::vector<Registered> all;
  return all;
}

// The reactions of the level now played, in the order they were registered.
std::vector<BlastReaction*> reactions(const LevelContext& now) {
  std::vector<BlastReaction*> out;
  for (const Registered& r : registered())
    if (r.level.lock().get() == &now) out.push_back(r.reaction);
  return out;
}

// Distances between centres, rounded down.
int distance(double x1, double y1, double x2, double y2) {
  // Rounding down widens the inclusive reaches by almost a pixel: a stick 40.9 px away measures 40
  // and still goes off, a figure at 33.9 px measures 33 and is taken.
  return static_cast<int>(std::floor(std::hypot(x2 - x1, y2 - y1)));
}
int distance(const DisplayObject& a, double x, double y) { return distance(a.x(), a.y(), x, y); }

// Holds a handle, not a pointer, because the object may go by another way before the time is up;
// then nothing happens.
void removeLater(LevelContext& level, const Handle<DisplayObject>& o, double ms) {
  level.after(ms, [o] {
    if (auto* p = o.get()) p->removeSelf();
  });
}

void makeDynamic(DisplayObject* o) {
  if (o && o->body()) o->body()->setType(engine::BodyType::Dynamic);
}

// Paid only when no figure is left: with two shots unused, 2000 points.
void addLeftoverShotsBonus(LevelContext& level) {
  auto targets = level.targets.lock();
  if (targets && targets->numChildren() == 0 && shotsLeft(level) != 0)
    addScore(level, kShotLeftPoints * shotsLeft(level));
}

// Exactly two or three figures gone earn a bonus: from 4 to 2 gives 5000, from 3 to 0 gives 7500;
// one, or four and more, gives none. A count that grew is taken as zero, since the unsigned
// subtraction would wrap.
void addChainBonus(LevelContext& level, size_t before, size_t after) {
  size_t gone = before >= after ? before - after : 0;
  if (gone == 2) addScore(level, kChainOf2);
  if (gone == 3) addScore(level, kChainOf3);
}

void setOffDynamite(LevelContext& level, DisplayObject& stick, const std::vector<BlastReaction*>& area) {
  // Must come before the impulses: Box2D ignores them on a body that is not dynamic.
  makeDynamic(&stick);
  for (BlastReaction* r : area) r->dynamiteGoesOff(stick);
  if (stick.body()) {
    stick.body()->applyLinearImpulse(0, -100);
    stick.body()->applyAngularImpulse(-1000);
  }
  // The stick stays for 250 ms, time enough to fly off and knock out fences it touches on the way.
  removeLater(level, Handle<DisplayObject>(stick.shared_from_this()), 250);
  stick.setCollisionListener(engine::ContactPhase::Pre, "rules", [](DisplayObject&, DisplayObject& other) {
    if (other.name == "fence") other.removeSelf();
  });
}

bool takenAllTheSame(const DisplayObject& figure, const std::vector<BlastReaction*>& area) {
  return std::any_of(area.begin(), area.end(), [&](const BlastReaction* r) { return r->takesFigure(figure); });
}

void applyBlastArea(LevelContext& level, double x, double y, const std::vector<BlastReaction*>& area) {
  LevelState& s = level;
  auto targets = s.targets.lock();
  // Counted before the reactions run, so figures they remove in this blast also count towards the
  // chain bonus.
  const size_t targetsBefore = targets ? targets->numChildren() : 0;
  for (BlastReaction* r : area) r->blastBegins(x, y);
  if (auto dynamites = s.dynamites.lock()) {
    // A copy, because a reaction may change the group while the sticks are walked; the alive check
    // then skips those already gone.
    auto sticks = dynamites->children();
    for (const auto& stick : sticks)
      if (stick->alive() && distance(*stick, x, y) <= kDynamiteReach) setOffDynamite(level, *stick, area);
  }
  if (targets) {
    for (const auto& figure : targets->children()) {
      if (distance(*figure, x, y) > kFigureReach && !takenAllTheSame(*figure, area)) continue;
      // Putting the removal off leaves the group unchanged while this loop walks it.
      removeLater(level, Handle<DisplayObject>(figure), 100);
      addScore(level, kFigurePoints);
    }
  }
  for (BlastReaction* r : area) r->figuresTaken(x, y);
  std::weak_ptr<engine::Group> watched = targets;
  // Must wait longer than the 100 ms of the figure removals, or the count would still include
  // them. Two figures taken in one blast bring 20000 at once and 5000 here, plus the leftover
  // shots if none remain. A group that has gone counts as empty.
  level.after(200, [&level, watched, targetsBefore] {
    addLeftoverShotsBonus(level);
    auto t = watched.lock();
    addChainBonus(level, targetsBefore, t ? t->numChildren() : 0);
  });
}

void pushBoxes(LevelContext& level, double x, double y, const std::vector<BlastReaction*>& area) {
  const LevelState& s = level;
  auto boxes = s.boxes.lock();
  if (!boxes) return;
  auto members = boxes->children();
  for (const auto& box : members) {
    if (!box->alive() || distance(*box, x, y) >= s.blastRadius) continue;
    // One box that a reaction holds back ends the pushing for all boxes after it in the group;
    // those before it have already been pushed.
    if (std::any_of(area.begin(), area.end(), [&](BlastReaction* r) { return r->stopsPushes(*box); })) break;
    double dx = box->x() - x, dy = box->y() - y;
    // With boxForceApply 100, a box 20 px left of the blast and at a y 30 less than its own gets
    // -(100 + 30) / 100 = -1.3 vertically and -(100 - 20) / 200 = -0.4 sideways. The sideways push
    // weakens with distance, and a box exactly in line (dx 0) goes to the positive side.
    double vertical = -(s.boxForceApply - dy) / 100;
    double horizontal = dx < 0 ? -(s.boxForceApply + dx) / 200 : (s.boxForceApply - dx) / 200;
    if (box->body()) {
      box->body()->applyAngularImpulse(horizontal);
      box->body()->applyLinearImpulse(horizontal, vertical);
    }
  }
}

// The end of the animation: it fades out and goes. For a shot's blast,
// a second later firing is free again and the outcome is asked for where
// the level may be over.
void removeBlast(LevelContext& level, engine::Sprite& explosion, bool endsShot) {
  Handle<engine::Sprite> handle(std::static_pointer_cast<engine::Sprite>(explosion.shared_from_this()));
  engine::TweenParams fade;
  fade.time = kFadeMs;
  fade.alpha = 0.0;
  fade.onComplete = [handle] {
    if (auto* e = handle.get()) e->removeSelf();
  };
  level.tween(explosion.shared_from_this(), fade);
  // Any other blast ends here, so it neither frees firing nor asks for the outcome while a shot
  // may still be under way.
  if (!endsShot) return;
  // Runs alongside the fade, not after it.
  level.after(kFreeFiringMs, [&level] {
    freeFiring(level);
    auto t = level.targets.lock();
    if ((t && t->numChildren() == 0) || shotsLeft(level) == 0) retry(level);
  });
}
}  // namespace

void explodeAt(LevelContext& level, double x, double y, bool endsShot) {
  LevelState& s = level;
  auto& eng = level.engine();
  auto game = s.game.lock();
  if (!game) return;
  eng.log().write("blast", {{"x", x}, {"y", y}});
  engine::SpriteSequence seq{"blast", 1, kFrames, kAnimationMs, false};
  auto explosion = engine::Sprite::create(kExplosionSheet, kCell, kCell, seq);
  explosion->name = "explosion";
  explosion->setPosition(x, y);
  explosion->setScale(kScale, kScale);
  insertUnderOverlays(*game, explosion);
  explosion->play();
  s.currentExplosion = explosion;
  if (s.soundOn == 1 && level.run().explosionSound) eng.audio().playSound(level.run().explosionSound);
  // Gathered once for both the area effects and the pushes, so a reaction registered during the
  // blast first takes part in the next one, and one taken off meanwhile is still called: it must
  // outlive this call.
  const std::vector<BlastReaction*> area = reactions(level);
  applyBlastArea(level, x, y, area);
  // The animation may end in the picture of a level that has been left.
  explosion->onEnded = [weak = level.weak(), endsShot](engine::Sprite& e) {
    if (auto l = weak.lock()) removeBlast(*l, e, endsShot);
  };
  pushBoxes(level, x, y, area);
}

void addBlastReaction(const LevelContext& level, BlastReaction* reaction) {
  auto& all = registered();
  // Entries of levels that have gone are cleared here, so the list does not grow from level to
  // level.
  std::erase_if(all, [](const Registered& r) { return r.level.expired(); });
  all.push_back({level.weak_from_this(), reaction});
}

void removeBlastReaction(const BlastReaction* reaction) {
  auto& all = registered();
  all.erase(std::remove_if(all.begin(), all.end(), [&](const Registered& r) { return r.reaction == reaction; }),
            all.end());
}

void Blast(LevelContext& level, double x, double y, DisplayObject* object) {
  // Removing the object before the explosion makes a second call for the same one do nothing, so a
  // shot blasts once.
  if (!object || !object->alive()) return;
  object->removeSelf();
  explodeAt(level, x, y, true);
}

void detonatorSettingsSelect(LevelContext& level) {
  if (!level.potatoFired) return;
  // The position is passed by value, so it stays valid after Blast removes the potato.
  if (auto* potato = level.currentPotato.get()) Blast(level, potato->x(), potato->y(), potato);
}

}  // namespace rules
