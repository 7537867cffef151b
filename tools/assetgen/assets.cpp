/*
 * Builds double-size picture names and queues the debug font's image jobs.
 */
#include "assets.h"

#include "debug_font_art.h"

namespace assetgen {

std::string retina_name(const std::string& name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return name + "@2x";
  return name.substr(0, dot) + "@2x" + name.substr(dot);
}

void add_engine_art(std::vector<ImageJob>& jobs) { add_debug_font_art(jobs); }

}  // namespace assetgen
