// The rules every level shares: the level frame's entry step, aiming and
// firing, the potato's collision rules, blasts, the outcome and the in-game
// overlays. All of them work on the level state (rules/level_state.h) and
// the rules module's own state (rules/rules_module.h).
#pragma once

#include "engine/display.h"
#include "engine/input.h"

namespace rules {

// Level frame.
void initVariables();
void showScores();

// Aiming and firing.
void rotateArrowAndSetPower(engine::TouchEvent& event);
void showArrow();
void hideArrow();
// The shot is over (its potato swallowed, its blast ended): the gun is free
// again, unless an overlay stands over the level; under a pause overlay or
// an outcome the gun stays held.
void freeFiring();
void firePotato();
void firePotato(double x, double y);
// Attaches the aiming handler to touches on the whole stage (once), until
// the level is left.
void attachAiming();

// Collision rules.
void startListening(engine::DisplayObject& potato);

// Blasts. explodeAt is an explosion at a point with every area effect of a
// shot's blast (a barrel, a detonator); with endsShot, its end also frees
// firing and asks for the outcome as a shot's blast does. Blast is the shot's
// blast: the exploding object goes, and the shot ends with the explosion.
void explodeAt(double x, double y, bool endsShot);
void Blast(double x, double y, engine::DisplayObject* object);
void detonatorSettingsSelect();

// Outcome and overlays.
void retry();
bool showPauseOverlay(engine::TouchEvent& event);
bool showRestartOverlay(engine::TouchEvent& event);
bool showMainMenuOverlay(engine::TouchEvent& event);

}  // namespace rules
