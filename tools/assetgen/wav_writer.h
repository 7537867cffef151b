// RIFF/WAVE files, 16-bit PCM, from float samples in [-1, 1].
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// samples are interleaved when channels > 1; values are clamped.
std::vector<std::uint8_t> wav_bytes(const std::vector<float>& samples, int channels, int rate);

}  // namespace assetgen
