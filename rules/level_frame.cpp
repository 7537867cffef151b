// The level frame's shared entry step and the counters' HUD placing.
#include "art/picture_sizes.h"
#include "engine/engine.h"
#include "hud/counter.h"
#include "hud/text_line.h"
#include "rules/app_audio.h"
#include "rules/common.h"
#include "rules/first_shot_hint.h"
#include "rules/level_context.h"
#include "rules/scoring.h"
#include "rules/shot_trail.h"

namespace rules {

namespace {
constexpr int kEasyBonusShots = 2;

// An invisible static wall just outside the stage, from far above it down to y 500.
void addBoundaryWall(LevelContext& level, engine::Group& game, double left, const char* tag,
                     engine::Handle<engine::DisplayObject>& into) {
  auto wall = engine::Rect::create(left, -2000, 10, 2500);
  wall->name = tag;
  wall->setVisible(false);
  game.insert(wall);
  engine::BodyDef def;
  def.parts.push_back({.shape = engine::BodyPart::Shape::Box, .bounce = 0, .width = 10, .height = 2500});
  level.engine().physics().addBody(wall, def);
  into = engine::Handle<engine::DisplayObject>(std::static_pointer_cast<engine::DisplayObject>(wall));
}

std::shared_ptr<engine::Rect> addTapArea(LevelContext& level, engine::Group& game, const char* name, double left,
                                         double top, double w, double h,
                                         bool (*handler)(LevelContext&, engine::TouchEvent&)) {
  auto area = engine::tapArea(left, top, w, h, name);
  // The area is the level's own and is touched only while it is on stage.
  area->onTouch = [&level, handler](engine::TouchEvent& e) { return handler(level, e); };
  game.insert(area);
  return area;
}

// The level's number at the top of the stage, centred.
constexpr double kLevelNumberY = 12;
constexpr double kLevelWordWidth = art::kLevelWord.width, kLevelWordGap = 3;

void addLevelNumber(engine::Group& game, int level) {
  auto label = engine::Group::create();
  label->name = "levelNumber";
  auto word = engine::Image::create(art::kLevelWord.name(), kLevelWordWidth, art::kLevelWord.height);
  word->setPosition(kLevelWordWidth / 2, 0);
  label->insert(word);
  const std::string number = std::to_string(level);
  auto digits = hud::textLine(number, "levelNumberText");
  digits->setPosition(kLevelWordWidth + kLevelWordGap, 0);
  label->insert(digits);
  const double width = kLevelWordWidth + kLevelWordGap + hud::textWidth(number);
  label->setPosition((engine::kStageWidth - width) / 2, kLevelNumberY);
  game.insert(label);
}

// A value that does not read as a number becomes -1, which matches none of the tests in
// initVariables: no music, no sound and no bonus shots.
double setting(property::Store& store, const char* key) { return store.getProperty(key, 1).asNumber().value_or(-1); }
}  // namespace

void initVariables(LevelContext& level) {
  LevelState& s = level;
  auto game = s.game.lock();
  s.store = property::init(level.engine(), level.run().levelCount);
  property::Store& store = *s.store;

  engine::Engine& eng = level.engine();
  AppAudio& audio = appAudio(eng);
  stopChannel(eng, audio.mainMenuMusicChannel);
  if (setting(store, "musicSettings") == 1) {
    if (auto channel = playMusic(eng, audio.duringGameplayBackground)) audio.duringGameplayBackgroundChannel = channel;
  }
  if (setting(store, "difficultyLevelSettings") == 0) {
    s.currentLevelTotalShots += kEasyBonusShots;
    setShotsLeft(level, s.currentLevelTotalShots);
  }
  s.soundOn = setting(store, "soundSettings") == 1 ? 1 : 0;

  // Beneath the walls and tap areas, which stand last in the level.
  addLevelNumber(*game, s.currentLevel);
  if (s.offersFirstShotHint) offerFirstShotHint(level);
  addBoundaryWall(level, *game, -35, "leftWall", s.leftWall);
  addBoundaryWall(level, *game, 505, "rightWall", s.rightWall);

  s.holdFiring = false;
  s.angle = 0;
  s.power = s.powerFactor;

  addTapArea(level, *game, "pauseArea", 0, 295, 75, 30, showPauseOverlay);
  addTapArea(level, *game, "restartArea", 88, 295, 85, 30, showRestartOverlay);
  addTapArea(level, *game, "menuArea", 184, 295, 105, 30, showMainMenuOverlay);

  s.gamePaused = false;
}

void showScores(LevelContext& level) {
  const LevelState& s = level;
  // An overlay opened before the counters first came out keeps them in its
  // picture; they go to the level's corner when it closes.
  if (s.openOverlay || s.outcomeShown != Outcome::None) return;
  hud::score(level.engine()).init(hud::CounterOptions{s.scoreX, s.scoreY, 1});
  hud::shots(level.engine()).init(hud::CounterOptions{s.shotX, s.shotY, 1});
}

}  // namespace rules
