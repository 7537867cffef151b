// The rules every level shares: the level frame's entry step, aiming and
// firing, the potato's collision rules, blasts, the outcome and the in-game
// overlays. All of them work on the level they are given (its object,
// rules/level_context.h) and through it on the engine it plays in.
#pragma once

#include "engine/display.h"
#include "engine/input.h"

namespace rules {

class LevelContext;

// Level frame.
void initVariables(LevelContext& level);
void showScores(LevelContext& level);

// Aiming and firing.
void rotateArrowAndSetPower(LevelContext& level, engine::TouchEvent& event);
void showArrow(LevelContext& level);
void hideArrow(LevelContext& level);
// The shot is over (its potato swallowed, its blast ended): the gun is free
// again, unless an overlay stands over the level; under a pause overlay or
// an outcome the gun stays held.
void freeFiring(LevelContext& level);
void firePotato(LevelContext& level);
void firePotato(LevelContext& level, double x, double y);
// Attaches the aiming handler to touches on the whole stage (once), until
// the level is left.
void attachAiming(LevelContext& level);

// Collision rules.
void startListening(LevelContext& level, engine::DisplayObject& potato);

// Blasts. explodeAt is an explosion at a point with every area effect of a
// shot's blast (a barrel, a detonator); with endsShot, its end also frees
// firing and asks for the outcome as a shot's blast does. Blast is the shot's
// blast: the exploding object goes, and the shot ends with the explosion.
void explodeAt(LevelContext& level, double x, double y, bool endsShot);
void Blast(LevelContext& level, double x, double y, engine::DisplayObject* object);
void detonatorSettingsSelect(LevelContext& level);

// Outcome and overlays.
void retry(LevelContext& level);
bool showPauseOverlay(LevelContext& level, engine::TouchEvent& event);
bool showRestartOverlay(LevelContext& level, engine::TouchEvent& event);
bool showMainMenuOverlay(LevelContext& level, engine::TouchEvent& event);

}  // namespace rules
