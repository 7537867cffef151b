#include "shot_grid.h"

#include <algorithm>
#include <cmath>

namespace solver {

namespace {

// Angles run from a little below flat forwards,
// over upright, to a little below flat backwards (for a gun on the left;
// mirrored for one on the right).
constexpr double kLowestForward = 20, kLowestBackward = -200;
// The moments of firing tried over one repeat of moving machinery, and the
// taps on a detonator after firing, in ms.
constexpr int kMoments = 4;
constexpr double kTapsAfterMs[] = {400, 800, 1200};
constexpr double kTapStepMs = 200;

double facing(double angle, const LevelTraits& level) { return level.reverse ? -180 - angle : angle; }

std::vector<double> steps(double from, double to, double step) {
  std::vector<double> v;
  const int n = static_cast<int>(std::floor((to - from) / step + 1e-9));
  for (int i = 0; i <= n; ++i) v.push_back(from + i * step);
  return v;
}

// Every shot of shots again with each moment of firing, then with each tap.
std::vector<Shot> timed(std::vector<Shot> shots, const std::vector<double>& waits, const std::vector<double>& taps,
                        const LevelTraits& level) {
  std::vector<Shot> out;
  for (const Shot& s : shots)
    for (double wait : waits) {
      Shot w = s;
      w.wait = std::max(0.0, wait);
      out.push_back(w);
      for (double after : taps) {
        if (!level.detonator || after < 0) continue;
        Shot t = w;
        t.tapAfter = after;
        t.tapX = level.detonator->x;
        t.tapY = level.detonator->y;
        out.push_back(t);
      }
    }
  return out;
}

}  // namespace

std::vector<Shot> coarseGrid(const LevelTraits& level) {
  // Forwards first: among shots that do as well, the search keeps the first.
  std::vector<double> angles = steps(kLowestBackward, kLowestForward, kAngleStep);
  std::reverse(angles.begin(), angles.end());
  std::vector<Shot> plain;
  for (double a : angles)
    for (double p : steps(kMinPower, kMaxPower, kPowerStep)) plain.push_back({facing(a, level), p});
  std::vector<double> waits = {0};
  if (level.moving)
    for (int i = 1; i < kMoments; ++i) waits.push_back(level.periodMs * i / kMoments);
  std::vector<double> taps;
  if (level.detonator) taps.assign(std::begin(kTapsAfterMs), std::end(kTapsAfterMs));
  return timed(plain, waits, taps, level);
}

std::vector<Shot> denseGrid(const LevelTraits& level) {
  std::vector<double> angles = steps(kLowestBackward, kLowestForward, kAngleStep / 5);
  std::reverse(angles.begin(), angles.end());
  std::vector<Shot> out;
  for (double a : angles)
    for (double p : steps(kMinPower, kMaxPower, kPowerStep / 2)) out.push_back({facing(a, level), p});
  return out;
}

std::vector<Shot> around(const Shot& s, double step, const LevelTraits& level) {
  const double da = kAngleStep * step, dp = kPowerStep * step;
  std::vector<Shot> near;
  for (double a : {s.angle - 2 * da, s.angle - da, s.angle, s.angle + da, s.angle + 2 * da})
    for (double p : {s.power - dp, s.power, s.power + dp}) {
      Shot n = s;
      n.angle = a;
      n.power = std::clamp(p, kMinPower, kMaxPower);
      near.push_back(n);
    }
  const double dw = level.periodMs / kMoments * step;
  const std::vector<double> waits =
      level.moving ? std::vector<double>{s.wait - dw, s.wait, s.wait + dw} : std::vector<double>{s.wait};
  const double dt = kTapStepMs * step;
  const std::vector<double> taps =
      s.tapAfter >= 0 ? std::vector<double>{s.tapAfter - dt, s.tapAfter, s.tapAfter + dt} : std::vector<double>{};
  std::vector<Shot> out;
  for (Shot& n : near) n.tapAfter = -1;
  for (const Shot& n : timed(near, waits, taps, level)) {
    const bool same = n.angle == s.angle && n.power == s.power && n.wait == s.wait && n.tapAfter == s.tapAfter;
    if (!same) out.push_back(n);
  }
  return out;
}

}  // namespace solver
