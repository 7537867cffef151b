#include "rules/shot_trail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "art/picture_sizes.h"
#include "engine/engine.h"
#include "hud/text_line.h"
#include "rules/level_context.h"
#include "rules/overlay.h"

namespace rules {

namespace {
// The path is sampled every frame; dots stand at least this far apart.
constexpr double kSampleMs = engine::kFrameMs;
constexpr double kDotSpacingPx = 9;
constexpr double kDotRadius = 1.6;
constexpr double kMarkerY = 6;
constexpr double kMarkerMargin = 8;
constexpr double kReadingRise = 34, kReadingMargin = 4;

struct ShotTrail {
  engine::Handle<engine::DisplayObject> potato;
  std::vector<std::pair<double, double>> path;
  std::string reading;  // the shot's angle and power, as shown by its trail
  engine::Handle<engine::Group> dots;
  engine::Handle<engine::Image> marker;
  std::optional<engine::TimerId> sampler;
};

void stopSampling(LevelContext& level, ShotTrail& t) {
  if (t.sampler) level.cancelTimer(*t.sampler);
  t.sampler.reset();
}

// Distance is measured from the last point kept, not the last sample, so slow movement still adds
// up. After (100, 100), the point (105, 105) is 7.1 away and dropped, while (107, 106) is 9.2 away
// and kept.
void note(ShotTrail& t, double x, double y) {
  if (!t.path.empty() && std::hypot(x - t.path.back().first, y - t.path.back().second) < kDotSpacingPx) return;
  t.path.emplace_back(x, y);
}

void showMarker(LevelContext& level, ShotTrail& t, const engine::DisplayObject& potato) {
  auto game = level.game.lock();
  if (!game) return;
  if (!t.marker) {
    auto marker =
        engine::Image::create(art::kOffstageMarker.name(), art::kOffstageMarker.width, art::kOffstageMarker.height);
    marker->name = "offTopMarker";
    insertUnderOverlays(*game, marker);
    t.marker = marker;
  }
  t.marker->setPosition(std::clamp(potato.x(), kMarkerMargin, engine::kStageWidth - kMarkerMargin), kMarkerY);
  t.marker->setVisible(true);
}

void hideMarker(ShotTrail& t) {
  if (auto* m = t.marker.get()) m->setVisible(false);
}

// The arrow's elevation above the side the gun shoots at, in degrees (up is
// positive), and its power as a share of full power: what the player sets.
std::string shotReading(const LevelState& s) {
  const double elevation = s.reverse == 1 ? s.angle + 180 : -s.angle;
  char text[48];
  std::snprintf(text, sizeof text, "%.1f%s %d%%", elevation, hud::kDegree.c_str(),
                static_cast<int>(std::lround(100 * s.power / s.powerFactor)));
  return text;
}

// Beside the trail's start, above the gun, kept on the stage.
void addReading(engine::Group& dots, const ShotTrail& t) {
  auto line = hud::textLine(t.reading, "shotReading");
  const double width = hud::textWidth(t.reading);
  const auto [x, y] = t.path.front();
  line->setPosition(std::clamp(x - width / 2, kReadingMargin, engine::kStageWidth - kReadingMargin - width),
                    std::max(y - kReadingRise, kReadingMargin + hud::kTextHeight / 2));
  dots.insert(line);
}

void showDots(LevelContext& level, ShotTrail& t) {
  auto game = level.game.lock();
  if (!game || t.path.empty()) return;
  auto dots = engine::Group::create();
  dots->name = "shotTrail";
  // Dark dots in a pale ring read on sky, clouds and ground alike.
  for (auto [x, y] : t.path) {
    auto dot = engine::Group::create();
    dot->name = "trailDot";
    auto ring = engine::Circle::create(x, y, kDotRadius + 1);
    ring->fill = engine::Color{1, 1, 1, 0.75};
    auto core = engine::Circle::create(x, y, kDotRadius);
    core->fill = engine::Color{0.23, 0.12, 0.05, 0.9};
    dot->insert(ring);
    dot->insert(core);
    dots->insert(dot);
  }
  addReading(*dots, t);
  insertUnderOverlays(*game, dots);
  t.dots = dots;
}

void sample(LevelContext& level) {
  ShotTrail& t = level.part<ShotTrail>();
  auto* potato = t.potato.get();
  if (!potato) {
    // It has landed: the path shows until the next shot.
    stopSampling(level, t);
    hideMarker(t);
    showDots(level, t);
    return;
  }
  note(t, potato->x(), potato->y());
  if (potato->y() < 0) {
    showMarker(level, t, *potato);
  } else {
    hideMarker(t);
  }
}
}  // namespace

void followShot(LevelContext& level, const engine::ObjectPtr& potato) {
  ShotTrail& t = level.part<ShotTrail>();
  stopSampling(level, t);
  if (auto* dots = t.dots.get()) dots->removeSelf();
  hideMarker(t);
  t.path.clear();
  t.reading = shotReading(level);
  t.potato = potato;
  note(t, potato->x(), potato->y());
  t.sampler = level.every(kSampleMs, [&level](engine::TimerEvent&) { sample(level); });
}

void addShotTrail(LevelContext& level, nlohmann::ordered_json& j) {
  const ShotTrail& t = level.part<ShotTrail>();
  auto* dots = t.dots.get();
  const auto& kids = dots ? dots->children() : std::vector<engine::ObjectPtr>{};
  j["trailDots"] = std::count_if(kids.begin(), kids.end(), [](const auto& k) { return k->name == "trailDot"; });
  if (dots) {
    j["shotReading"] = t.reading;
  } else {
    j["shotReading"] = nullptr;
  }
  auto* marker = t.marker.get();
  if (marker && marker->visible()) {
    j["offTopMarker"] = marker->x();
  } else {
    j["offTopMarker"] = nullptr;
  }
}

}  // namespace rules
