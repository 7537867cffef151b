// The two music loops and the two short stingers of a level's end,
// composed here as note tables and rendered with our synthesiser. Each
// returns interleaved stereo at kRate; a loop's end runs seamlessly into
// its start.
#pragma once

#include <vector>

namespace assetgen {

std::vector<float> menu_music();
std::vector<float> gameplay_music();
std::vector<float> won_stinger();
std::vector<float> lost_stinger();

}  // namespace assetgen
