// Engine internals: the game does not include this header.
// One object as the renderer draws it this frame: where it stands on the
// output, how faded it is, and what it looks like, to notice a change.
#pragma once

#include <cstddef>

#include "engine/display.h"

namespace engine {

struct DrawItem {
  const DisplayObject* object = nullptr;
  Affine world;
  double alpha = 1;
  bool fixed = false;  // no animation: may go into the layer once still
  // What it looks like: its size and place of its reference point, its
  // fill, its picture and mask.
  double width = 0, height = 0;
  RefPoint ref = RefPoint::Center;
  Color fill;
  size_t picture = 0;
  Bounds box;  // where it lands on the output (follows from the above)
  bool operator==(const DrawItem& o) const;
};

}  // namespace engine
