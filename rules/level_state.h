// What one visit of a level holds while it is played: filled by the level
// scene when it is set up, read and changed by aiming, collisions, blasts
// and the outcome. It is part of the level's object (rules/level_context.h)
// and goes with it, so a visit starts from these defaults by construction.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/display.h"
#include "engine/input.h"
#include "engine/sprite.h"
#include "store/property.h"

namespace rules {

class LevelContext;

// The tag of the targets group: a body whose parent carries it is a target figure.
inline constexpr const char* kTargetsGroupTag = "targets";

// Finished: the last level of the catalogue has been won, there is no next one.
enum class Outcome { None, Lost, Won, Finished };

struct LevelState {
  LevelState() = default;
  LevelState(const LevelState&) = delete;
  LevelState& operator=(const LevelState&) = delete;

  // The level's display group.
  engine::Handle<engine::Group> game;
  int currentLevel = 0;  // the level's number; it keeps it when won
  // False for a level played from a file outside the catalogue: it saves
  // no progress and no stars, and going on from its outcome plays it again.
  bool catalogued = true;
  int currentLevelTotalShots = 0;
  int gameScore = 0;
  int reverse = 0;  // 1: the gun stands on the right and shoots leftwards
  double potatoX = 0, potatoY = 0;
  double scoreX = 0, scoreY = 0;
  double shotX = 0, shotY = 0;
  double timerX = -500, timerY = -500;  // the countdown counter, where the level has one

  // Aiming. power always equals powerFactor * arrowPower's width / 250.
  double angle = 0;
  double power = 3;
  double powerFactor = 3;
  engine::Handle<engine::Image> arrowPower;
  engine::Handle<engine::Image> arrowOutline;
  double lastX = 0, lastY = 0;  // 0: no sample yet
  int touchingScreen = 0;       // fingers down on the stage, never below 0
  // The fingers the aiming has counted in touchingScreen.
  std::set<int> countedFingers;
  std::optional<engine::StageHandlerId> aiming;
  bool holdFiring = true;
  bool gamePaused = false;

  // The level asks for the first-time hint (a fingertip showing the drag).
  bool offersFirstShotHint = false;
  // The hint: shown at all in this level (a win then earns two stars at
  // most), and the shot it was last shown for (-1: none yet).
  bool hinted = false;
  int hintShownAtShot = -1;
  engine::Handle<engine::Group> hint;        // the ghost arrow and its reading
  engine::Handle<engine::Image> hintNotice;  // why there is no hint now

  engine::Handle<engine::Group> scoreGroup, shotsGroup;  // empty until the level builds them
  // The groups every level may have; any other group its data names is
  // kept by name.
  engine::Handle<engine::Group> targets, dynamites, boxes;
  std::map<std::string, engine::Handle<engine::Group>> otherGroups;
  double blastRadius = 0, boxForceApply = 0;
  engine::Handle<engine::DisplayObject> leftWall, rightWall;

  // The settings as this visit found them, and the store it opened; the
  // outcome saves through it.
  std::optional<property::Store> store;
  int soundOn = 1;

  engine::Handle<engine::DisplayObject> currentPotato;
  bool potatoFired = false;  // a potato has been fired in this visit
  engine::Handle<engine::Sprite> currentExplosion;
  engine::Handle<engine::Group> openOverlay;
  Outcome outcomeShown = Outcome::None;
};

// The ids of the objects that shared rules look for in any level that has
// them; the level data gives these ids to one object each.
namespace ids {
inline constexpr const char* kPitFall = "pitFall";
}  // namespace ids

// True when the object is a member of the level's targets group.
bool isTarget(const LevelState& level, const engine::DisplayObject& o);

}  // namespace rules
