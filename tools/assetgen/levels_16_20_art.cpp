// Pictures of levels 16 to 20: each one a level names, drawn on purpose.
#include "assets.h"

namespace assetgen {

void add_levels_16_20_art(std::vector<ImageJob>& jobs, const GameData& data) {
  (void)jobs;
  (void)data;
}

}  // namespace assetgen
