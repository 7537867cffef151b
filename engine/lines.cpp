/*
 * Keeps strokes as a flat list of four numbers each (x0, y0, x1, y1) and raises version_ when
 * strokes or width change; clearing an empty list or setting the same width leaves it alone.
 */
#include <cmath>

#include "engine/display.h"

namespace engine {

std::shared_ptr<Lines> Lines::create() { return std::shared_ptr<Lines>(new Lines()); }

void Lines::clear() {
  if (segments_.empty()) return;
  segments_.clear();
  ++version_;
}

void Lines::add(double x0, double y0, double x1, double y1) {
  segments_.insert(segments_.end(), {x0, y0, x1, y1});
  ++version_;
}

// The last point joins back to the first; fewer than two points add nothing.
void Lines::addOutline(const std::vector<double>& points, double dash) {
  const size_t n = points.size() / 2;
  for (size_t i = 0; i < n && n > 1; ++i) {
    const double x0 = points[2 * i], y0 = points[2 * i + 1];
    const double x1 = points[2 * ((i + 1) % n)], y1 = points[2 * ((i + 1) % n) + 1];
    if (dash <= 0) {
      add(x0, y0, x1, y1);
      continue;
    }
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Dash and gap are equally long, starting afresh on each side: a side of 10 with dash 4 gives
    // 0 to 4 and 8 to 10.
    for (double from = 0; from < length; from += 2 * dash) {
      const double to = std::min(length, from + dash);
      add(x0 + (x1 - x0) * from / length, y0 + (y1 - y0) * from / length, x0 + (x1 - x0) * to / length,
          y0 + (y1 - y0) * to / length);
    }
  }
}

void Lines::setLineWidth(double w) {
  if (w == lineWidth_) return;
  lineWidth_ = w;
  ++version_;
}

Bounds Lines::localBounds() const {
  Bounds b;
  const double pad = lineWidth_ / 2;
  for (size_t i = 0; i + 1 < segments_.size(); i += 2) {
    b.add(segments_[i] - pad, segments_[i + 1] - pad);
    b.add(segments_[i] + pad, segments_[i + 1] + pad);
  }
  return b;
}

}  // namespace engine
