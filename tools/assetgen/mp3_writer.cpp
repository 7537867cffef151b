/*
 * Feeds interleaved float samples to LAME in fixed chunks and collects the encoded bytes in one
 * vector. The order matters: settings come before lame_init_params, the flush follows the last
 * chunk, and the info frame is fetched only after that, when the totals are known. Failures of
 * set-up, encoding or flushing are thrown as runtime_error.
 */
#include "mp3_writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace assetgen {

std::vector<std::uint8_t> mp3_bytes(const std::vector<float>& stereo, int rate, int kbps) {
  // The deleter closes the encoder on every exit, including the throws below.
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> gf(lame_init(), lame_close);
  if (!gf) throw std::runtime_error("lame_init failed");
  lame_set_num_channels(gf.get(), 2);
  lame_set_in_samplerate(gf.get(), rate);
  lame_set_out_samplerate(gf.get(), rate);
  lame_set_brate(gf.get(), kbps);
  lame_set_mode(gf.get(), JOINT_STEREO);
  lame_set_quality(gf.get(), 7);  // fast; plenty for game music
  // Makes the encoder reserve the leading frame that is overwritten at the end.
  lame_set_bWriteVbrTag(gf.get(), 1);
  if (lame_init_params(gf.get()) < 0) throw std::runtime_error("lame_init_params failed");

  // A frame is one left/right pair; an odd trailing float is ignored.
  const std::size_t frames = stereo.size() / 2;
  const std::size_t chunk = 16384;
  // LAME's documented worst case is 1.25 bytes per sample plus 7200, here 27680 bytes.
  std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
  std::vector<std::uint8_t> out;
  out.reserve(frames / 8);
  for (std::size_t at = 0; at < frames; at += chunk) {
    const int n = static_cast<int>(std::min(chunk, frames - at));
    // The offset counts floats, hence the doubling, while n counts samples per channel.
    const int written = lame_encode_buffer_interleaved_ieee_float(gf.get(), stereo.data() + at * 2, n, buffer.data(),
                                                                  static_cast<int>(buffer.size()));
    if (written < 0) throw std::runtime_error("mp3 encoding failed");
    out.insert(out.end(), buffer.begin(), buffer.begin() + written);
  }
  const int tail = lame_encode_flush(gf.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (tail < 0) throw std::runtime_error("mp3 flush failed");
  out.insert(out.end(), buffer.begin(), buffer.begin() + tail);

  // The encoder left room for the info frame at the start; fill it in.
  const std::size_t tag = lame_get_lametag_frame(gf.get(), buffer.data(), buffer.size());
  if (tag > 0 && tag <= out.size()) std::copy(buffer.begin(), buffer.begin() + static_cast<long>(tag), out.begin());
  return out;
}

}  // namespace assetgen
