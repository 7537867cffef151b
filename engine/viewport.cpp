/*
 * Fits the fixed-size stage into an output, and maps output points back to the stage by undoing
 * offset, then scale.
 */
#include "engine/internal/viewport.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

void Viewport::toStage(double wx, double wy, double& sx, double& sy) const {
  sx = (wx - x) / scaleX;
  sy = (wy - y) / scaleY;
}

Viewport fitStage(double outputWidth, double outputHeight, bool stretch) {
  // The floor of 1 keeps both scales above zero, so toStage can divide by them.
  const double w = std::max(1.0, outputWidth), h = std::max(1.0, outputHeight);
  Viewport v;
  if (stretch) {
    v.scaleX = w / kStageWidth;
    v.scaleY = h / kStageHeight;
    return v;
  }
  const double scale = std::min(w / kStageWidth, h / kStageHeight);
  v.scaleX = v.scaleY = scale;
  v.x = (w - kStageWidth * scale) / 2;
  v.y = (h - kStageHeight * scale) / 2;
  return v;
}

}  // namespace engine
