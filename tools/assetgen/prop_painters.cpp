// Painters of the small props levels show: dynamite, brick walls, barrels,
// stones and metal bars.
#include "painters.h"
#include "prop_art.h"

namespace assetgen {

void add_prop_painters(PainterTable& table) {
  table["dynamite"] = [](cairo_t* cr, const PaintArgs& a) { draw_dynamite_bundle(cr, 0, 0, a.w, a.h); };
  table["bricks"] = [](cairo_t* cr, const PaintArgs& a) { draw_brick_wall(cr, 0, 0, a.w, a.h); };
  table["metalBar"] = [](cairo_t* cr, const PaintArgs& a) { draw_metal_bar(cr, 0, 0, a.w, a.h); };
}

}  // namespace assetgen
