#include "rules/first_shot_hint.h"

#include <filesystem>

#include "art/picture_sizes.h"
#include "engine/engine.h"
#include "rules/level_context.h"
#include "store/property.h"

namespace rules {

namespace {
constexpr double kCycleMs = 2200;
constexpr double kFadeInMs = 200, kDragMs = 1100, kFadeOutMs = 300;
// From just beside the gun, up and towards the side it shoots at.
constexpr double kStartDx = 24, kStartDy = 8;
constexpr double kDragDx = 90, kDragDy = -50;

struct Hint {
  engine::Handle<engine::Image> finger;
  engine::TimerId cycle = 0;
};

void dragOnce(LevelContext& level) {
  engine::Image* finger = level.part<Hint>().finger.get();
  if (!finger) return;
  const LevelState& s = level;
  const double side = s.reverse == 1 ? -1 : 1;
  const double x = s.potatoX + side * kStartDx, y = s.potatoY + kStartDy;
  finger->setPosition(x, y);
  finger->setAlpha(0);
  auto& tweens = level.engine().tweens();
  auto target = finger->shared_from_this();
  tweens.to(target, {.time = kFadeInMs, .alpha = 1});
  tweens.to(target, {.time = kDragMs,
                     .delay = kFadeInMs,
                     .easing = engine::Easing::InOutQuad,
                     .x = x + side * kDragDx,
                     .y = y + kDragDy});
  tweens.to(target, {.time = kFadeOutMs, .delay = kFadeInMs + kDragMs, .alpha = 0});
}

// The hint keeps its own file beside "defaults": what the player has been
// shown is not a setting.
property::Store hintsFile(engine::Engine& eng) {
  property::Store store(eng.documentPath(kHintsFile), eng.log());
  // A player who has seen nothing yet has no file, and that is no error.
  std::error_code ec;
  if (std::filesystem::exists(store.path(), ec)) store.GetFromFile();
  return store;
}
}  // namespace

void offerFirstShotHint(LevelContext& level) {
  auto game = level.game.lock();
  if (!game) return;
  if (hintsFile(level.engine()).getProperty(kFirstShotFired, 0).asNumber() == 1.0) return;
  Hint& hint = level.part<Hint>();
  auto finger = engine::Image::create(art::kHintFinger.name(), art::kHintFinger.width, art::kHintFinger.height);
  finger->name = "firstShotHint";
  finger->setAlpha(0);
  game->insert(finger);
  hint.finger = finger;
  dragOnce(level);
  hint.cycle = level.every(kCycleMs, [&level](engine::TimerEvent&) { dragOnce(level); });
}

// Only a shot fired under the hint is written down: a new player fires on
// level 1 first, and no other shot costs a save.
void firstShotFired(LevelContext& level) {
  Hint& h = level.part<Hint>();
  auto* finger = h.finger.get();
  if (!finger) return;
  finger->removeSelf();
  level.cancelTimer(h.cycle);
  h = Hint{};
  property::Store hints = hintsFile(level.engine());
  hints.setProperty(kFirstShotFired, 1);
  hints.SaveToFile();
}

}  // namespace rules
