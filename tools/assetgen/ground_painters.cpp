// Painters of pictures that follow a level's own ground: grass that grows
// along the terrain top inside the picture's box.
#include "painters.h"
#include "terrain.h"
#include "theme.h"

namespace assetgen {

void add_ground_painters(PainterTable& table) {
  // Blades up to "tallest" px along the ground's top inside the box, with
  // flowers; none over pits and gaps.
  table["grass"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_fitted_grass(cr, painted_pieces(*a.level, *a.data), a.origin, a.size, a.number("tallest", a.h * 0.45),
                      theme(a.level->theme), a.seed(a.file));
  };
}

}  // namespace assetgen
