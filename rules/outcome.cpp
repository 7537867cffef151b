// The outcome of a level: the won overlay (progress recorded, never lowered)
// when no figure is left, the lost overlay, saying why, when the shots or
// the time have run out. Winning the catalogue's last level finishes the
// game; a level played from outside the catalogue records nothing, and
// going on from its outcome plays it again.
#include "rules/outcome.h"

#include "art/picture_sizes.h"
#include "engine/engine.h"
#include "hud/counter.h"
#include "hud/star_total.h"
#include "rules/common.h"
#include "rules/level_context.h"
#include "rules/overlay.h"
#include "rules/scoring.h"
#include "rules/stored_solution.h"
#include "store/level_results.h"

namespace rules {

namespace {
constexpr double kOutcomeTransitionMs = 200;

void switchTo(engine::Engine& eng, const char* scene, engine::Effect effect, bool shortTransition) {
  auto& scenes = eng.scenes();
  if (shortTransition) scenes.setTransitionTime(kOutcomeTransitionMs);
  scenes.gotoScene(scene, effect);
}

void recordProgress(LevelContext& level, int reached) {
  if (!level.store) level.store = property::init(level.engine(), level.run().levelCount);
  property::Store& store = *level.store;
  const int last = level.run().levelCount;
  // Compared as the chooser reads it: a stored value that is no level
  // number opens level 1 there, so it must not hold progress back here.
  if (property::lastLevel(store, reached - 1) < reached) {
    store.setProperty(property::kLastLevel, std::min(reached, last));
    store.SaveToFile();
  }
}

// The stars of the win, lit and unlit, where the won picture leaves room.
void addStars(engine::Group& overlay, int stars) {
  const double xs[] = {98, 150, 202}, ys[] = {152, 138, 152}, sizes[] = {36, 44, 36};
  // Lit from the left: with two stars the left and the larger middle one are lit and the right one
  // is not.
  for (int i = 0; i < 3; ++i) {
    auto star = engine::Image::create(i < stars ? "star_on.png" : "star_off.png", sizes[i], sizes[i]);
    star->name = "star";
    star->setPosition(xs[i], ys[i]);
    overlay.insert(star);
  }
}

// The last overlay shows what the whole game earned, under the score.
void addStarTotal(engine::Engine& eng, engine::Group& overlay, int levelCount) {
  auto caption = engine::Image::create(art::kStarsEarned.name(), art::kStarsEarned.width, art::kStarsEarned.height);
  caption->name = "starsEarnedCaption";
  caption->setPosition(305, 168);
  overlay.insert(caption);
  auto total = hud::starTotal(starsEarned(eng, levelCount), starsPossible(levelCount));
  total->setPosition(330, 192);
  overlay.insert(total);
}

// The short tune of a level won or lost, where sound effects are on.
void playStinger(LevelContext& level, engine::SoundId sound) {
  if (level.soundOn == 1 && sound) level.engine().audio().playSound(sound);
}

// Why the level was lost: with shots left it was the countdown.
const char* lossReason(LevelContext& level) { return shotsLeft(level) > 0 ? "time" : "shots"; }

void showWon(LevelContext& level) {
  LevelState& s = level;
  engine::Engine& eng = level.engine();
  const int left = shotsLeft(level);
  const int stars =
      starsForWin(s.currentLevel, s.currentLevelTotalShots - left, left, s.currentLevelTotalShots, s.hinted);
  const bool finished = level.catalogued && s.currentLevel >= level.run().levelCount;
  if (level.catalogued) results::recordWin(eng, s.currentLevel, {stars, s.gameScore});
  level.run().scene = nextScene(level);
  s.holdFiring = true;
  s.gamePaused = true;
  if (level.catalogued) recordProgress(level, s.currentLevel + 1);
  auto overlay = newOverlay(finished ? "all_levels_completed.png" : "level_completed_iphone.png");
  if (!finished) {
    addStars(*overlay, stars);
    addOverlayTap(*overlay, "nextLevelArea", 140, 210, 110, 30,
                  [&eng] { switchTo(eng, "loading", engine::Effect::Fade, true); });
  }
  addOverlayTap(*overlay, "outcomeMenuArea", 258, 210, 110, 30,
                [&eng] { switchTo(eng, "mainMenu", engine::Effect::CrossFade, false); });
  if (finished) addStarTotal(eng, *overlay, level.run().levelCount);
  raiseOverlay(level, overlay, false);
  hud::score(eng).init(hud::CounterOptions{400, 125, 1});
  s.outcomeShown = finished ? Outcome::Finished : Outcome::Won;
  playStinger(level, level.run().wonSound);
  eng.log().write("outcome", {{"result", finished ? "allLevelsDone" : "won"},
                              {"level", s.currentLevel},
                              {"score", s.gameScore},
                              {"stars", stars}});
}

void showLost(LevelContext& level) {
  LevelState& s = level;
  engine::Engine& eng = level.engine();
  level.run().scene = sameScene(level);
  s.gamePaused = true;
  s.holdFiring = true;
  auto overlay = newOverlay("level_failed_iphone.png");
  const std::string reason = lossReason(level);
  auto why = engine::Image::create(reason == "time" ? "lost_out_of_time.png" : "lost_out_of_shots.png", 180, 24);
  why->name = "lossReason";
  why->setPosition(320, 172);
  overlay->insert(why);
  addOverlayTap(*overlay, "tryAgainArea", 150, 212, 85, 25,
                [&eng] { switchTo(eng, "blank", engine::Effect::Flip, true); });
  addOverlayTap(*overlay, "outcomeMenuArea", 258, 212, 110, 25,
                [&eng] { switchTo(eng, "mainMenu", engine::Effect::CrossFade, false); });
  raiseOverlay(level, overlay, false);
  hud::score(eng).init(hud::CounterOptions{395, 125, 1});
  s.outcomeShown = Outcome::Lost;
  playStinger(level, level.run().lostSound);
  eng.log().write("outcome",
                  {{"result", "lost"}, {"level", s.currentLevel}, {"score", s.gameScore}, {"reason", reason}});
}
}  // namespace

std::string sameScene(const LevelContext& level) {
  if (!level.catalogued) return level.engine().scenes().current();
  return "level" + std::to_string(level.currentLevel);
}

std::string nextScene(const LevelContext& level) {
  if (!level.catalogued) return sameScene(level);
  return "level" + std::to_string(level.currentLevel + 1);
}

int levelAfterOutcome(const LevelContext& level) {
  const bool won = level.outcomeShown == Outcome::Won || level.outcomeShown == Outcome::Finished;
  return won && level.catalogued ? level.currentLevel + 1 : level.currentLevel;
}

void retry(LevelContext& level) {
  auto targets = level.targets.lock();
  const bool cleared = !targets || targets->numChildren() == 0;
  if (level.outcomeShown == Outcome::Won || level.outcomeShown == Outcome::Finished) return;
  if (level.outcomeShown == Outcome::Lost && !cleared) return;
  if (!level.game) return;
  if (cleared) {
    showWon(level);
  } else {
    showLost(level);
  }
}

}  // namespace rules
