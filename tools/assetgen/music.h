// The two music loops, composed here as note tables and rendered with our
// synthesiser. Each returns interleaved stereo at kRate whose end runs
// seamlessly into its start.
#pragma once

#include <vector>

namespace assetgen {

std::vector<float> menu_music();
std::vector<float> gameplay_music();

}  // namespace assetgen
