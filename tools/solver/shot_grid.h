// The shots the search tries: a coarse grid over every direction the arrow
// can point (forwards, upright and turned back past upright, a little
// below flat both ways) and every power, each also at a few moments of
// firing where machinery moves and with a few taps on a detonator; and a
// finer grid around a shot that came close.
#pragma once

#include <vector>

#include "level_traits.h"
#include "playout.h"

namespace solver {

inline constexpr double kMinPower = 0.6;
inline constexpr double kMaxPower = 3.0;
// The coarse grid's spacing.
inline constexpr double kAngleStep = 5, kPowerStep = 0.2;

std::vector<Shot> coarseGrid(const LevelTraits& level);

// Every direction and power again on a grid five times finer in angle and
// twice in power, fired at once and untapped: for a level where nothing on
// the coarse grid changed the world at all (a narrow opening to shoot into).
std::vector<Shot> denseGrid(const LevelTraits& level);

// Shots around s, spaced by step times the coarse grid's own spacing, in
// angle and power and, where they apply, in the moment of firing and of
// the tap; s itself is not among them.
std::vector<Shot> around(const Shot& s, double step, const LevelTraits& level);

}  // namespace solver
