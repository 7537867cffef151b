// The state every level shares with the rules: filled by the level scene
// when it is set up, read and changed by aiming, collisions, blasts and the
// outcome. One record for the run; a level's set-up resets what is its own.
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"

namespace rules {

class LevelContext;

// The tag of the targets group: a body whose parent carries it is a target figure.
inline constexpr const char* kTargetsGroupTag = "targets";

struct LevelState {
  // The display group of the scene on stage (menus build into it too).
  engine::Handle<engine::Group> game;
  int currentLevel = 0;  // 1 to 40; 41 once level 40 is won
  int currentLevelTotalShots = 0;
  int gameScore = 0;
  std::string scene;  // the level scene to enter next, "level7"
  int reverse = 0;    // 1: the gun stands on the right and shoots leftwards
  double potatoX = 0, potatoY = 0;
  double scoreX = 0, scoreY = 0;
  double shotX = 0, shotY = 0;
  double timerX = -500, timerY = -500;  // the countdown counter, level 28 only

  // Aiming. power always equals powerFactor * arrowPower's width / 250.
  double angle = 0;
  double power = 3;
  double powerFactor = 3;
  engine::Handle<engine::Image> arrowPower;
  engine::Handle<engine::Image> arrowOutline;
  double lastX = 0, lastY = 0;  // 0: no sample yet
  int touchingScreen = 0;       // fingers down on the stage, never below 0
  bool holdFiring = true;
  bool gamePaused = false;

  // The hint: shown at all in this level (a win then earns two stars at
  // most), and the shot it was last shown for (-1: none yet).
  bool hinted = false;
  int hintShownAtShot = -1;
  engine::Handle<engine::Group> hint;        // the ghost arrow and its reading
  engine::Handle<engine::Image> hintNotice;  // why there is no hint now

  engine::Handle<engine::Group> scoreGroup, shotsGroup;  // empty until the level builds them
  engine::Handle<engine::Group> targets, dynamites, boxes, fence3;
  double blastRadius = 0, boxForceApply = 0;
  engine::Handle<engine::DisplayObject> leftWall, rightWall;

  // The context of the level now played (rules/level_context.h); expired
  // once it has been left.
  std::weak_ptr<LevelContext> level;

  // Set once a level with driven machinery has loaded the pausable clock;
  // kept for the run.
  bool pacer = false;

  // Forgets every prop and group of the level played before.
  void resetLevelObjects();
};

LevelState& state();

// The ids of the objects that shared rules look for in any level that has
// them; the level data gives these ids to one object each.
namespace ids {
inline constexpr const char* kPitFall = "pitFall";
}  // namespace ids

// The object of the level now played with that id; null when there is none
// (or it has gone).
engine::DisplayObject* levelObject(const char* id);

// True when the object is a member of the current level's targets group.
bool isTarget(const engine::DisplayObject& o);

}  // namespace rules
