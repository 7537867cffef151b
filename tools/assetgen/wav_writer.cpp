/*
 * Builds a complete WAV file in memory: a 44-byte header, then each sample as a 16-bit integer,
 * with numbers written low byte first whatever the host's byte order.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace assetgen {

namespace {

void put_tag(std::vector<std::uint8_t>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

std::vector<std::uint8_t> wav_bytes(const std::vector<float>& samples, int channels, int rate) {
  const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
  // Bytes in one frame, a sample for each channel: 4 for stereo, which at 44100 Hz makes a byte
  // rate of 176400.
  const auto block = static_cast<std::uint16_t>(channels * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + data_size);
  put_tag(out, "RIFF");
  // Counts only what follows this field: 36 more header bytes plus the samples.
  put_u32(out, 36 + data_size);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put_u32(out, 16);
  put_u16(out, 1);  // PCM
  put_u16(out, static_cast<std::uint16_t>(channels));
  put_u32(out, static_cast<std::uint32_t>(rate));
  put_u32(out, static_cast<std::uint32_t>(rate) * block);
  put_u16(out, block);
  put_u16(out, 16);
  put_tag(out, "data");
  put_u32(out, data_size);
  for (const float s : samples) {
    // Unclamped, 1.5 would scale to about 49150 and not fit 16 bits; 0.5 becomes 16384 and -1
    // becomes -32767.
    const float clamped = std::clamp(s, -1.0f, 1.0f);
    const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    put_u16(out, static_cast<std::uint16_t>(v));
  }
  return out;
}

}  // namespace assetgen
