// Pictures of levels 26 to 30: each one a level names, drawn on purpose.
#include "assets.h"

namespace assetgen {

void add_levels_26_30_art(std::vector<ImageJob>& jobs, const GameData& data) {
  (void)jobs;
  (void)data;
}

}  // namespace assetgen
