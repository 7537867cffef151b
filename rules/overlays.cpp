// The in-game overlays opened from the tap areas along the bottom of every
// level (pause, restart, back to the menu), and pausing and resuming play.
#include "engine/engine.h"
#include "hud/counter.h"
#include "rules/common.h"
#include "rules/level_context.h"
#include "rules/level_state.h"
#include "rules/overlay.h"
#include "rules/rules_module.h"
#include "rules/shot_hint.h"

namespace rules {

namespace {
constexpr double kResumeDelayMs = 300;
constexpr double kHintLeft = 376, kHintTop = 54, kHintW = 56, kHintH = 22;

void pauseGame() {
  LevelState& s = state();
  auto& eng = engine::Engine::current();
  eng.physics().pause();
  s.gamePaused = true;
  s.holdFiring = true;
  if (auto* e = rulesModule().currentExplosion.get()) e->pause();
  if (auto* l = level(); l && s.pacer) {
    l->pausable().pauseAllTimers();
    l->pausable().pauseAllTransitions();
  }
}

void resumeGame() {
  later(kResumeDelayMs, [] {
    LevelState& s = state();
    engine::Engine::current().physics().resume();
    // An outcome shown in the meantime keeps play standing under it.
    if (rulesModule().outcomeShown == Outcome::None) {
      s.gamePaused = false;
      freeFiring();
    }
    if (auto* l = level(); l && s.pacer) {
      l->pausable().resumeAllTimers();
      l->pausable().resumeAllTransitions();
    }
  });
  RulesModule& m = rulesModule();
  if (auto* e = m.currentExplosion.get()) e->play();
  if (auto* overlay = m.openOverlay.get()) overlay->removeSelf();
  m.openOverlay.reset();
  showScores();
}

void goTo(const char* scene, engine::Effect effect) { engine::Engine::current().scenes().gotoScene(scene, effect); }

void restartLevel() {
  LevelState& s = state();
  s.holdFiring = true;
  s.scene = "level" + std::to_string(s.currentLevel);
  goTo("blank", engine::Effect::Flip);
}

bool openOverlay(engine::TouchEvent& event, const char* image, const double resume[4], const char* otherTag,
                 const double other[4], void (*action)()) {
  LevelState& s = state();
  if (s.gamePaused || event.phase != engine::Phase::Began) return false;
  auto overlay = newOverlay(image);
  rulesModule().openOverlay = overlay;
  addOverlayTap(*overlay, "resumeArea", resume[0], resume[1], resume[2], resume[3], resumeGame);
  addOverlayTap(*overlay, otherTag, other[0], other[1], other[2], other[3], action);
  raiseOverlay(overlay, true);
  hud::score().init(hud::CounterOptions{390, 125, 1});
  hud::shots().init(hud::CounterOptions{385, 160, 1});
  pauseGame();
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

void raiseOverlay(const engine::GroupPtr& overlay, bool withShots) {
  LevelState& s = state();
  auto game = s.game.lock();
  if (!game) return;
  game->insert(overlay);
  if (auto* g = s.scoreGroup.get()) game->toFront(g);
  if (withShots)
    if (auto* g = s.shotsGroup.get()) game->toFront(g);
}

bool showPauseOverlay(engine::TouchEvent& event) {
  static const double resume[4] = {145, 210, 90, 30}, menu[4] = {255, 210, 125, 30};
  if (!openOverlay(event, "gamepaused_iphone.png", resume, "overlayMenuArea", menu,
                   [] { goTo("mainMenu", engine::Effect::CrossFade); }))
    return false;
  // A small HINT button in the panel's top right corner: it resumes and
  // shows the hint.
  if (auto* overlay = rulesModule().openOverlay.get()) {
    auto button = engine::Image::create("hint_button.png", kHintW + 4, kHintH + 4);
    button->name = "hintButton";
    button->setPosition(kHintLeft + kHintW / 2, kHintTop + kHintH / 2);
    overlay->insert(button);
    addOverlayTap(*overlay, "hintArea", kHintLeft, kHintTop, kHintW, kHintH, [] {
      resumeGame();
      showShotHint();
    });
  }
  return true;
}

bool showRestartOverlay(engine::TouchEvent& event) {
  static const double resume[4] = {175, 230, 100, 30}, restart[4] = {145, 195, 180, 30};
  return openOverlay(event, "levelRestartOnClick.png", resume, "restartLevelArea", restart, restartLevel);
}

bool showMainMenuOverlay(engine::TouchEvent& event) {
  static const double resume[4] = {170, 230, 110, 30}, menu[4] = {140, 195, 170, 30};
  return openOverlay(event, "levelMainMenuOnClick.png", resume, "overlayMenuArea", menu,
                     [] { goTo("mainMenu", engine::Effect::CrossFade); });
}

}  // namespace rules
