// Backdrops: the theme's sky (gradient, sun or moon, clouds, stars) and the
// distant hills (or cave rock, or factory skyline) behind a scene.
#pragma once

#include "canvas.h"
#include "theme.h"

namespace assetgen {

void draw_sky(cairo_t* cr, const Theme& t, Rng& rng, double w = 480, double h = 320);
// Hills whose crests lie roughly between top and top + 50, filled down to h.
void draw_hills(cairo_t* cr, const Theme& t, Rng& rng, double top, double w = 480, double h = 320);
void draw_cloud(cairo_t* cr, double cx, double cy, double size, Rgb colour, double alpha);

}  // namespace assetgen
