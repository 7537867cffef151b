// Level palettes: the sky, the hills and the ground colours of each theme.
#pragma once

#include <string>

#include "canvas.h"

namespace assetgen {

enum class SkyKind { Day, Dusk, Night, Cave, Smog };

struct Theme {
  std::string name;
  SkyKind sky = SkyKind::Day;
  Rgb sky_top, sky_bottom;
  Rgb hill_far, hill_near;
  Rgb soil, soil_dark;
  Rgb lip, lip_dark;  // the grass (or snow, sand) on top faces
  Rgb accent;         // card frame and number
  Rgb sun;            // sun, moon or lamp glow
};

// Known names: meadow, dusk, desert, snow, night, autumn, cave, factory.
// Anything else falls back to meadow.
const Theme& theme(const std::string& name);
// The theme a level without a data file is shown in on its card.
const Theme& theme_for_level(int level);

}  // namespace assetgen
