#include "rules/shot_hint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "hud/text_line.h"
#include "rules/level_context.h"
#include "rules/overlay.h"
#include "rules/scoring.h"
#include "rules/stored_solution.h"

namespace rules {

namespace {
constexpr double kGhostAlpha = 0.45;
constexpr double kArrowWidth = 250, kMinWidth = 50, kArrowHeight = 61;
constexpr double kNoticeMs = 3000;
constexpr double kNoticeY = 64, kReadingY = 40, kReadingMargin = 4;

int shotsFired(LevelContext& level) { return level.currentLevelTotalShots - shotsLeft(level); }

// The elevation above the side the gun shoots at and the share of full
// power, as the last shot's reading shows them.
std::string reading(const LevelState& s, double angle, double power) {
  const double elevation = s.reverse == 1 ? angle + 180 : -angle;
  char text[48];
  std::snprintf(text, sizeof text, "%.1f%s %d%%", elevation, hud::kDegree.c_str(),
                static_cast<int>(std::lround(100 * power / s.powerFactor)));
  return text;
}

std::shared_ptr<engine::Image> ghostImage(const LevelState& s, const char* file, const char* tag, double angle,
                                          double width) {
  auto image = engine::Image::create(file, width, kArrowHeight);
  image->name = tag;
  if (const auto* arrow = s.arrowOutline.get()) image->setPosition(arrow->x(), arrow->y());
  image->setRotation(angle);
  image->setAlpha(kGhostAlpha);
  return image;
}

void showGhost(LevelState& s, const SolutionStep& shot) {
  auto game = s.game.lock();
  if (!game) return;
  auto ghost = engine::Group::create();
  ghost->name = "shotHint";
  const double width = std::clamp(kArrowWidth * shot.b / s.powerFactor, kMinWidth, kArrowWidth);
  ghost->insert(ghostImage(s, "arrow-power.png", "shotHintPower", shot.a, width));
  ghost->insert(ghostImage(s, "arrow-outline.png", "shotHintOutline", shot.a, kArrowWidth));
  const std::string text = reading(s, shot.a, shot.b);
  auto line = hud::textLine(text, "shotHintReading");
  const double w = hud::textWidth(text);
  line->setPosition(std::clamp(s.potatoX - w / 2, kReadingMargin, engine::kStageWidth - kReadingMargin - w),
                    std::max(s.potatoY - kReadingY, kReadingMargin + hud::kTextHeight / 2));
  ghost->insert(line);
  insertUnderOverlays(*game, ghost);
  s.hint = ghost;
}

// A line of words across the top of the play area for a few seconds.
void showNotice(LevelContext& level, const char* image, double width) {
  LevelState& s = level;
  auto game = s.game.lock();
  if (!game) return;
  if (auto* old = s.hintNotice.get()) old->removeSelf();
  auto notice = engine::Image::create(image, width, 24);
  notice->name = "shotHintNotice";
  notice->setPosition(engine::kStageWidth / 2, kNoticeY);
  insertUnderOverlays(*game, notice);
  s.hintNotice = notice;
  level.after(kNoticeMs, [handle = engine::Handle<engine::Image>(notice)] {
    if (auto* n = handle.get()) n->removeSelf();
  });
}
}  // namespace

void showShotHint(LevelContext& level) {
  LevelState& s = level;
  if (!s.game || s.outcomeShown != Outcome::None) return;
  auto& log = level.engine().log();
  const int fired = shotsFired(level);
  if (s.hintShownAtShot == fired) return;  // once a shot
  if (fired > 0) {
    showNotice(level, "hint_not_fresh.png", 340);
    log.write("hint", {{"shown", false}, {"reason", "notFresh"}});
    return;
  }
  const auto solution = storedSolution(s.currentLevel);
  if (!solution || solution->steps.empty() || solution->steps.front().tap) {
    showNotice(level, "hint_none.png", 340);
    log.write("hint", {{"shown", false}, {"reason", "noSolution"}});
    return;
  }
  const SolutionStep& shot = solution->steps.front();
  showGhost(s, shot);
  s.hinted = true;
  s.hintShownAtShot = fired;
  log.write("hint", {{"shown", true}, {"angle", shot.a}, {"power", shot.b}});
}

void clearShotHint(LevelContext& level) {
  LevelState& s = level;
  if (auto* ghost = s.hint.get()) ghost->removeSelf();
  s.hint.reset();
}

}  // namespace rules
