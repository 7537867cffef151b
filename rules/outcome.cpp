// The outcome of a level: the won overlay (progress recorded, never lowered)
// when no figure is left, the lost overlay, saying why, when the shots or
// the time have run out.
#include "engine/engine.h"
#include "hud/counter.h"
#include "hud/star_total.h"
#include "rules/common.h"
#include "rules/level_state.h"
#include "rules/overlay.h"
#include "rules/rules_module.h"
#include "rules/scoring.h"
#include "rules/stored_solution.h"
#include "store/level_results.h"

namespace rules {

namespace {
constexpr int kLastLevel = 40;
constexpr double kOutcomeTransitionMs = 200;

void switchTo(const char* scene, engine::Effect effect, bool shortTransition) {
  auto& scenes = engine::Engine::current().scenes();
  if (shortTransition) scenes.setTransitionTime(kOutcomeTransitionMs);
  scenes.gotoScene(scene, effect);
}

void recordProgress(int reached) {
  RulesModule& m = rulesModule();
  if (!m.store) m.store = property::init();
  property::Store& store = *m.store;
  // Compared as the chooser reads it: a stored value that is no level
  // number opens level 1 there, so it must not hold progress back here.
  if (property::lastLevel(store, reached - 1) < reached) {
    store.setProperty(property::kLastLevel, std::min(reached, kLastLevel));
    store.SaveToFile();
  }
}

// The stars of the win, lit and unlit, where the won picture leaves room.
void addStars(engine::Group& overlay, int stars) {
  const double xs[] = {98, 150, 202}, ys[] = {152, 138, 152}, sizes[] = {36, 44, 36};
  for (int i = 0; i < 3; ++i) {
    auto star = engine::Image::create(i < stars ? "star_on.png" : "star_off.png", sizes[i], sizes[i]);
    star->name = "star";
    star->setPosition(xs[i], ys[i]);
    overlay.insert(star);
  }
}

// The last overlay shows what the whole game earned, under the score.
void addStarTotal(engine::Group& overlay) {
  auto caption = engine::Image::create("stars_earned.png", 130, 24);
  caption->name = "starsEarnedCaption";
  caption->setPosition(305, 168);
  overlay.insert(caption);
  auto total = hud::starTotal(starsEarned(), starsPossible());
  total->setPosition(330, 192);
  overlay.insert(total);
}

// The short tune of a level won or lost, where sound effects are on.
void playStinger(engine::SoundId sound) {
  if (rulesModule().soundOn == 1 && sound) engine::Engine::current().audio().playSound(sound);
}

// Why the level was lost: with shots left it was the countdown.
const char* lossReason() { return shotsLeft() > 0 ? "time" : "shots"; }

void showWon(LevelState& s) {
  const int left = hud::shots().getScore();
  const int stars =
      starsForWin(s.currentLevel, s.currentLevelTotalShots - left, left, s.currentLevelTotalShots, s.hinted);
  results::recordWin(s.currentLevel, {stars, s.gameScore});
  s.currentLevel += 1;
  s.scene = "level" + std::to_string(s.currentLevel);
  s.holdFiring = true;
  s.gamePaused = true;
  recordProgress(s.currentLevel);
  const bool more = s.currentLevel <= kLastLevel;
  auto overlay = newOverlay(more ? "level_completed_iphone.png" : "all_levels_completed.png");
  if (more) {
    addStars(*overlay, stars);
    addOverlayTap(*overlay, "nextLevelArea", 140, 210, 110, 30,
                  [] { switchTo("loading", engine::Effect::Fade, true); });
  }
  addOverlayTap(*overlay, "outcomeMenuArea", 258, 210, 110, 30,
                [] { switchTo("mainMenu", engine::Effect::CrossFade, false); });
  if (!more) addStarTotal(*overlay);
  raiseOverlay(overlay, false);
  hud::score().init(hud::CounterOptions{400, 125, 1});
  rulesModule().outcomeShown = Outcome::Won;
  playStinger(rulesModule().wonSound);
  engine::Engine::current().log().write("outcome", {{"result", more ? "won" : "allLevelsDone"},
                                                    {"level", s.currentLevel - 1},
                                                    {"score", s.gameScore},
                                                    {"stars", stars}});
}

void showLost(LevelState& s) {
  s.scene = "level" + std::to_string(s.currentLevel);
  s.gamePaused = true;
  s.holdFiring = true;
  auto overlay = newOverlay("level_failed_iphone.png");
  const std::string reason = lossReason();
  auto why = engine::Image::create(reason == "time" ? "lost_out_of_time.png" : "lost_out_of_shots.png", 180, 24);
  why->name = "lossReason";
  why->setPosition(320, 172);
  overlay->insert(why);
  addOverlayTap(*overlay, "tryAgainArea", 150, 212, 85, 25, [] { switchTo("blank", engine::Effect::Flip, true); });
  addOverlayTap(*overlay, "outcomeMenuArea", 258, 212, 110, 25,
                [] { switchTo("mainMenu", engine::Effect::CrossFade, false); });
  raiseOverlay(overlay, false);
  hud::score().init(hud::CounterOptions{395, 125, 1});
  rulesModule().outcomeShown = Outcome::Lost;
  playStinger(rulesModule().lostSound);
  engine::Engine::current().log().write(
      "outcome", {{"result", "lost"}, {"level", s.currentLevel}, {"score", s.gameScore}, {"reason", reason}});
}
}  // namespace

void retry() {
  LevelState& s = state();
  RulesModule& m = rulesModule();
  auto targets = s.targets.lock();
  const bool cleared = !targets || targets->numChildren() == 0;
  if (m.outcomeShown == Outcome::Won) return;
  if (m.outcomeShown == Outcome::Lost && !cleared) return;
  if (!s.game) return;
  if (cleared) {
    showWon(s);
  } else {
    showLost(s);
  }
}

}  // namespace rules
