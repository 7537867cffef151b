// The in-game overlays opened from the tap areas along the bottom of every
// level (pause, restart, back to the menu), and pausing and resuming play.
#include "art/picture_sizes.h"
#include "engine/engine.h"
#include "hud/counter.h"
#include "rules/common.h"
#include "rules/level_context.h"
#include "rules/outcome.h"
#include "rules/overlay.h"
#include "rules/shot_hint.h"

namespace rules {

namespace {
constexpr double kResumeDelayMs = 300;
constexpr double kHintLeft = 376, kHintTop = 54, kHintW = 56, kHintH = 22;

void pauseGame(LevelContext& level) {
  LevelState& s = level;
  level.engine().physics().pause();
  s.gamePaused = true;
  s.holdFiring = true;
  if (auto* e = s.currentExplosion.get()) e->pause();
  if (level.run().pacer) {
    level.pausable().pauseAllTimers();
    level.pausable().pauseAllTransitions();
  }
}

void resumeGame(LevelContext& level) {
  level.after(kResumeDelayMs, [&level] {
    LevelState& s = level;
    level.engine().physics().resume();
    // An outcome shown in the meantime keeps play standing under it.
    if (s.outcomeShown == Outcome::None) {
      s.gamePaused = false;
      freeFiring(level);
    }
    if (level.run().pacer) {
      level.pausable().resumeAllTimers();
      level.pausable().resumeAllTransitions();
    }
  });
  LevelState& m = level;
  if (auto* e = m.currentExplosion.get()) e->play();
  if (auto* overlay = m.openOverlay.get()) overlay->removeSelf();
  m.openOverlay.reset();
  showScores(level);
}

void goTo(engine::Engine& eng, const char* scene, engine::Effect effect) { eng.scenes().gotoScene(scene, effect); }

void restartLevel(LevelContext& level) {
  level.holdFiring = true;
  level.run().scene = sameScene(level);
  goTo(level.engine(), "blank", engine::Effect::Flip);
}

void toMenu(LevelContext& level) { goTo(level.engine(), "mainMenu", engine::Effect::CrossFade); }

bool openOverlay(LevelContext& level, engine::TouchEvent& event, const char* image, const double resume[4],
                 const char* otherTag, const double other[4], void (*action)(LevelContext&)) {
  LevelState& s = level;
  if (s.gamePaused || event.phase != engine::Phase::Began) return false;
  auto overlay = newOverlay(image);
  s.openOverlay = overlay;
  // The overlay's areas are the level's own, touched only while it is on stage.
  addOverlayTap(*overlay, "resumeArea", resume[0], resume[1], resume[2], resume[3], [&level] { resumeGame(level); });
  addOverlayTap(*overlay, otherTag, other[0], other[1], other[2], other[3], [&level, action] { action(level); });
  raiseOverlay(level, overlay, true);
  hud::score(level.engine()).init(hud::CounterOptions{390, 125, 1});
  hud::shots(level.engine()).init(hud::CounterOptions{385, 160, 1});
  pauseGame(level);
  return true;
}
}  // namespace

engine::GroupPtr newOverlay(const char* image) {
  auto overlay = engine::Group::create();
  overlay->name = "overlay";
  auto picture = engine::Image::create(image, 480, 320);
  picture->setPosition(240, 160);
  overlay->insert(picture);
  return overlay;
}

void addOverlayTap(engine::Group& overlay, const char* tag, double left, double top, double w, double h,
                   std::function<void()> action) {
  auto area = engine::tapArea(left, top, w, h, tag);
  area->onTap = [action = std::move(action)](engine::TapEvent&) {
    action();
    return true;
  };
  overlay.insert(area);
}

// Takes the slot of the first child named "overlay", the name newOverlay gives: with the overlay
// at index 2 the object goes in at 2, beneath it. The loop must end there, since kids refers to
// the list insertAt has just changed.
void insertUnderOverlays(engine::Group& game, const engine::ObjectPtr& object) {
  const auto& kids = game.children();
  for (size_t i = 0; i < kids.size(); ++i) {
    if (kids[i]->name == "overlay") {
      game.insertAt(i, object);
      return;
    }
  }
  game.insert(object);
}

void raiseOverlay(LevelContext& level, const engine::GroupPtr& overlay, bool withShots) {
  const LevelState& s = level;
  auto game = s.game.lock();
  if (!game) return;
  game->insert(overlay);
  if (auto* g = s.scoreGroup.get()) game->toFront(g);
  if (withShots)
    if (auto* g = s.shotsGroup.get()) game->toFront(g);
}

bool showPauseOverlay(LevelContext& level, engine::TouchEvent& event) {
  static const double resume[4] = {145, 210, 90, 30}, menu[4] = {255, 210, 125, 30};
  if (!openOverlay(level, event, "gamepaused_iphone.png", resume, "overlayMenuArea", menu, toMenu)) return false;
  // A small HINT button in the panel's top right corner: it resumes and
  // shows the hint.
  if (auto* overlay = level.openOverlay.get()) {
    auto button = engine::Image::create(art::kHintButton.name(), art::kHintButton.width, art::kHintButton.height);
    button->name = "hintButton";
    button->setPosition(kHintLeft + kHintW / 2, kHintTop + kHintH / 2);
    overlay->insert(button);
    addOverlayTap(*overlay, "hintArea", kHintLeft, kHintTop, kHintW, kHintH, [&level] {
      resumeGame(level);
      showShotHint(level);
    });
  }
  return true;
}

bool showRestartOverlay(LevelContext& level, engine::TouchEvent& event) {
  static const double resume[4] = {175, 230, 100, 30}, restart[4] = {145, 195, 180, 30};
  return openOverlay(level, event, "levelRestartOnClick.png", resume, "restartLevelArea", restart, restartLevel);
}

bool showMainMenuOverlay(LevelContext& level, engine::TouchEvent& event) {
  static const double resume[4] = {170, 230, 110, 30}, menu[4] = {140, 195, 170, 30};
  return openOverlay(level, event, "levelMainMenuOnClick.png", resume, "overlayMenuArea", menu, toMenu);
}

}  // namespace rules
