/*
 * Samples the flying potato's position every frame and draws the noted points as dots once it is
 * gone. followShot starts a timer that calls sample(), which notes points and updates the marker
 * until the potato's handle comes back empty; that ends the timer and builds the dots. All of it
 * shares one ShotTrail, held as an engine module rather than by the level, so resetShotTrail has
 * to clear it for a new visit.
 */
#include "rules/shot_trail.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "rules/level_context.h"
#include "rules/level_state.h"
#include "rules/overlay.h"

namespace rules {

namespace {
// The path is sampled every frame; dots stand at least this far apart.
constexpr double kSampleMs = engine::kFrameMs;
constexpr double kDotSpacingPx = 9;
constexpr double kDotRadius = 1.6;
constexpr double kMarkerY = 6;
constexpr double kMarkerMargin = 8;
constexpr double kMarkerWidth = 14, kMarkerHeight = 10;

struct ShotTrail {
  engine::Handle<engine::DisplayObject> potato;
  std::vector<std::pair<double, double>> path;
  engine::Handle<engine::Group> dots;
  engine::Handle<engine::Image> marker;
  std::optional<engine::TimerId> sampler;
};

ShotTrail& trail() { return engine::Engine::current().module<ShotTrail>(); }

void stopSampling(ShotTrail& t) {
  if (t.sampler) engine::Engine::current().timers().cancel(*t.sampler);
  t.sampler.reset();
}

// Distance is measured from the last point kept, not the last sample, so slow movement still adds
// up. After (100, 100), the point (105, 105) is 7.1 away and dropped, while (107, 106) is 9.2 away
// and kept.
void note(ShotTrail& t, double x, double y) {
  if (!t.path.empty() && std::hypot(x - t.path.back().first, y - t.path.back().second) < kDotSpacingPx) return;
  t.path.emplace_back(x, y);
}

void showMarker(ShotTrail& t, const engine::DisplayObject& potato) {
  auto game = state().game.lock();
  if (!game) return;
  if (!t.marker) {
    auto marker = engine::Image::create("offstage_marker.png", kMarkerWidth, kMarkerHeight);
    marker->name = "offTopMarker";
    insertUnderOverlays(*game, marker);
    t.marker = marker;
  }
  // An x of -20 is drawn at 8, so the marker stays in view while the potato is beyond a side edge.
  t.marker->setPosition(std::clamp(potato.x(), kMarkerMargin, engine::kStageWidth - kMarkerMargin), kMarkerY);
  t.marker->setVisible(true);
}

void hideMarker(ShotTrail& t) {
  if (auto* m = t.marker.get()) m->setVisible(false);
}

void showDots(ShotTrail& t) {
  auto game = state().game.lock();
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
  insertUnderOverlays(*game, dots);
  t.dots = dots;
}

void sample() {
  ShotTrail& t = trail();
  auto* potato = t.potato.get();
  if (!potato) {
    // It has landed: the path shows until the next shot.
    stopSampling(t);
    hideMarker(t);
    showDots(t);
    return;
  }
  note(t, potato->x(), potato->y());
  if (potato->y() < 0) {
    showMarker(t, *potato);
  } else {
    hideMarker(t);
  }
}
}  // namespace

void resetShotTrail() {
  ShotTrail& t = trail();
  // Cancelled before the assignment below, which would drop the timer's id and leave it running.
  stopSampling(t);
  t = ShotTrail{};
}

void followShot(const engine::ObjectPtr& potato) {
  ShotTrail& t = trail();
  stopSampling(t);
  if (auto* dots = t.dots.get()) dots->removeSelf();
  hideMarker(t);
  t.path.clear();
  t.potato = potato;
  // The starting point is noted straight away, so even a shot gone before the first sample leaves
  // a dot.
  note(t, potato->x(), potato->y());
  if (auto* l = level()) t.sampler = l->every(kSampleMs, [](engine::TimerEvent&) { sample(); });
}

void addShotTrail(nlohmann::ordered_json& j) {
  const ShotTrail& t = trail();
  auto* dots = t.dots.get();
  j["trailDots"] = dots ? dots->numChildren() : 0;
  auto* marker = t.marker.get();
  if (marker && marker->visible()) {
    j["offTopMarker"] = marker->x();
  } else {
    j["offTopMarker"] = nullptr;
  }
}

}  // namespace rules
