// The potato's collision rules: every contact is judged by the tag of what
// the potato touched. The boundary walls and the pit swallow potatoes and
// remove fences, boxes and figures that fall against them.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "rules/common.h"
#include "rules/level_context.h"
#include "rules/prop_hits.h"
#include "rules/scoring.h"

namespace rules {

namespace {
constexpr double kGroundDamping = 0.5;
constexpr int kFenceSpeed = 100;      // slower than this, a potato explodes against a "fence"
constexpr int kDirectHitSpeed = 400;  // faster than this, touching a figure scores
constexpr int kRestingSpeed = 10;     // slower than this, a potato explodes where it is
constexpr double kDynamiteSpeedX = 50;
constexpr int kDirectHitPoints = 1000;
constexpr int kSwallowedFigurePoints = 10000;
constexpr double kKnockAwayDelayMs = 50;

// Speeds are px/s, rounded down.
int speedOf(const engine::DisplayObject& o) {
  if (!o.body()) return 0;
  double vx, vy;
  o.body()->linearVelocityPx(vx, vy);
  return static_cast<int>(std::floor(std::hypot(vx, vy)));
}

double speedX(const engine::DisplayObject& o) {
  double vx = 0, vy = 0;
  if (o.body()) o.body()->linearVelocityPx(vx, vy);
  return vx;
}

constexpr const char* kRuleKey = "rules";

// A level that has gone matches no level, whatever its address.
struct Registered {
  std::weak_ptr<const LevelContext> level;
  std::string tag;
  PotatoHit* reaction;
};

std::vector<Registered>& potatoHits() {
  static std::vector<Registered> hits;
  return hits;
}

// Every reaction of the level now played to a touch on that tag, in the
// order they were registered; true when one of them explodes the potato.
bool reactToHit(const LevelContext& now, engine::DisplayObject& prop) {
  const std::string tag = prop.name;  // a reaction may remove the prop
  bool explodes = false;
  for (const Registered& r : std::vector<Registered>(potatoHits()))
    if (r.level.lock().get() == &now && r.tag == tag) explodes = r.reaction->hit(prop) || explodes;
  return explodes;
}

void stopListening(engine::DisplayObject& potato) {
  potato.setCollisionListener(engine::ContactPhase::Post, kRuleKey, nullptr);
}

void explode(LevelContext& level, engine::DisplayObject& potato) {
  stopListening(potato);
  Blast(level, potato.x(), potato.y(), &potato);
}

// The fence becomes a sensor, turns dynamic and tumbles up and to the right,
// falling through everything below the stage.
void knockAway(const engine::Handle<engine::DisplayObject>& fence) {
  engine::DisplayObject* f = fence.get();
  if (!f || !f->body()) return;
  f->body()->setSensor(true);
  f->body()->setType(engine::BodyType::Dynamic);
  f->body()->applyAngularImpulse(800);
  f->body()->applyLinearImpulse(30, -20);
}

void wallCollision(LevelContext& level, engine::DisplayObject& other) {
  if (other.name == "fence" || other.name == "box") {
    other.removeSelf();
  } else if (isTarget(level, other)) {
    other.removeSelf();
    addScore(level, kSwallowedFigurePoints);
  }
}

void potatoCollision(LevelContext& level, engine::DisplayObject& potato, engine::DisplayObject& other) {
  const std::string& tag = other.name;
  if (tag == "ground") {
    if (potato.body()) {
      potato.body()->setLinearDamping(kGroundDamping);
      potato.body()->setAngularDamping(kGroundDamping);
    }
  } else if (tag == "dynamite") {
    if (std::abs(speedX(potato)) > kDynamiteSpeedX) {
      explode(level, potato);
      return;
    }
  } else if (tag == "fence") {
    if (speedOf(potato) < kFenceSpeed) {
      engine::Handle<engine::DisplayObject> fence(other.shared_from_this());
      explode(level, potato);
      level.after(kKnockAwayDelayMs, [fence] { knockAway(fence); });
      return;
    }
  } else if (!isSharedTag(tag) && reactToHit(level, other)) {
    explode(level, potato);
    return;
  }
  if (tag == "leftWall" || tag == "rightWall") {
    potato.removeSelf();
    freeFiring(level);
    if (shotsLeft(level) == 0) retry(level);
    return;
  }
  if (isTarget(level, other) && speedOf(potato) > kDirectHitSpeed && other.field("hit") == 0) {
    other.setField("hit", 1);
    addScore(level, kDirectHitPoints);
  }
  if (speedOf(potato) < kRestingSpeed) explode(level, potato);
}
}  // namespace

bool isSharedTag(const std::string& tag) {
  constexpr std::array<const char*, 7> kShared = {"ground",   "fence",     "dynamite", "box",
                                                  "leftWall", "rightWall", "potato"};
  return std::any_of(kShared.begin(), kShared.end(), [&](const char* t) { return tag == t; });
}

void addPotatoHit(const LevelContext& level, const std::string& tag, PotatoHit* reaction) {
  auto& hits = potatoHits();
  std::erase_if(hits, [](const Registered& r) { return r.level.expired(); });
  hits.push_back({level.weak_from_this(), tag, reaction});
}

void removePotatoHit(const PotatoHit* reaction) {
  auto& hits = potatoHits();
  hits.erase(std::remove_if(hits.begin(), hits.end(), [&](const Registered& r) { return r.reaction == reaction; }),
             hits.end());
}

// The listeners are the level's own: its bodies leave the world with it.
void startListening(LevelContext& level, engine::DisplayObject& potato) {
  if (auto targets = level.targets.lock())
    for (const auto& figure : targets->children()) figure->setField("hit", 0);
  for (auto* wall : {level.leftWall.get(), level.rightWall.get(), level.object(ids::kPitFall)})
    if (wall)
      wall->setCollisionListener(
          engine::ContactPhase::Post, kRuleKey,
          [&level](engine::DisplayObject&, engine::DisplayObject& other) { wallCollision(level, other); });
  potato.setCollisionListener(
      engine::ContactPhase::Post, kRuleKey,
      [&level](engine::DisplayObject& self, engine::DisplayObject& other) { potatoCollision(level, self, other); });
}

}  // namespace rules
