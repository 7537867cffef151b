// MP3 files encoded with libmp3lame, with the encoder's delay and padding
// recorded in the leading info frame so players can loop without a gap.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// stereo: interleaved left/right floats in [-1, 1].
std::vector<std::uint8_t> mp3_bytes(const std::vector<float>& stereo, int rate, int kbps);

}  // namespace assetgen
