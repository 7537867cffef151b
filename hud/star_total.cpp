/*
 * Puts a star picture and a text line side by side in one new group, which the caller has to
 * insert and place.
 */
#include "hud/star_total.h"

#include <string>

#include "art/picture_sizes.h"
#include "hud/text_line.h"

namespace hud {

namespace {
constexpr double kStarSize = 20;  // the star is painted larger, and shown smaller here
constexpr double kGap = 3;
}  // namespace

engine::GroupPtr starTotal(int earned, int possible) {
  auto total = engine::Group::create();
  total->name = "starTotal";
  auto star = engine::Image::create(art::kStarOn.name(), kStarSize, kStarSize);
  // Pictures are placed by their centre, so the star spans x 0 to 20 and the text starts at 23.
  star->setPosition(kStarSize / 2, 0);
  total->insert(star);
  auto line = textLine(std::to_string(earned) + "/" + std::to_string(possible), "starTotalText");
  line->setPosition(kStarSize + kGap, 0);
  total->insert(line);
  return total;
}

}  // namespace hud
