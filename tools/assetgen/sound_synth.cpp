// Sound effects (the potato gun's pop, the dynamite's boom, the stingers of
// a level won or lost) and the list of every sound file the game loads.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets.h"
#include "mp3_writer.h"
#include "music.h"
#include "synth.h"
#include "wav_writer.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Scales the sound so that its loudest sample, of either sign, reaches peak. The tiny starting
// value keeps silence from dividing by zero.
void normalise(std::vector<float>& s, float peak) {
  float loudest = 1e-6f;
  for (const float v : s) loudest = std::max(loudest, std::fabs(v));
  for (float& v : s) v *= peak / loudest;
}

// A punchy pop: a click, a bright burst of air and a low thump.
std::vector<float> gunshot() {
  const double length = 0.3;
  std::vector<float> out(static_cast<std::size_t>(length * kRate));
  Noise noise(11);
  Svf air, body;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = noise.next();
    const double click = n * std::exp(-t / 0.0015);
    // The filter slides from 1900 Hz to 1000 Hz in the first 50 ms while the burst dies away.
    const double burst = air.process(n, 1900 - 900 * std::min(1.0, t / 0.05), 1.4).band * std::exp(-t / 0.028);
    // The pitch falls from 175 Hz towards 55. Adding up the phase sample by sample keeps the wave
    // continuous as the pitch moves, which sin(2 pi hz t) would not.
    const double hz = 55 + 120 * std::exp(-t / 0.025);
    phase += hz / kRate;
    const double thump = std::sin(2 * kPi * phase) * std::exp(-t / 0.06);
    const double rumble = body.process(n, 320, 0.8).low * std::exp(-t / 0.07);
    // This ramp covers the last 50 ms and is applied after tanh, so the sound ends near zero
    // without a click.
    const double fade = std::min(1.0, (length - t) / 0.05);
    out[i] = static_cast<float>(std::tanh(1.6 * (0.5 * click + 1.2 * burst + 0.9 * thump + 1.5 * rumble)) * fade);
  }
  normalise(out, 0.9f);
  return out;
}

// A cartoon boom: a falling sub thump, rumbling filtered noise that darkens
// as it dies away, and crackles of debris.
std::vector<float> explosion() {
  const double length = 1.5;
  std::vector<float> out(static_cast<std::size_t>(length * kRate));
  Noise noise(23), crackle_noise(29);
  Svf rumble, crackle;
  double phase = 0;
  double crackle_level = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // A 6 ms rise softens the start of boom and roar.
    const double attack = std::min(1.0, t / 0.006);
    const double hz = 34 + 80 * std::exp(-t / 0.12);
    phase += hz / kRate;
    const double boom = std::sin(2 * kPi * phase) * std::exp(-t / 0.45) * attack;
    const double cutoff = 180 + 3200 * std::exp(-t / 0.18);
    const double roar = rumble.process(noise.next(), cutoff, 0.9).low * std::exp(-t / 0.38) * attack;
    // A crackle starts when the noise passes a threshold close to its upper limit of 1. That is
    // about 77 times a second at the start, falling towards 33 as the threshold rises to 0.9985.
    if (t < 0.9 && crackle_noise.next() > 0.9985 - 0.002 * std::exp(-t / 0.3)) crackle_level = 1.0;
    // Each crackle fades by a factor e in about 667 samples, or 15 ms.
    crackle_level *= 0.9985;
    const double crack = crackle.process(crackle_noise.next(), 2500, 2.0).band * crackle_level * std::exp(-t / 0.5);
    const double fade = std::min(1.0, (length - t) / 0.25);
    out[i] = static_cast<float>(std::tanh(1.8 * (1.0 * boom + 2.2 * roar + 0.8 * crack)) * fade);
  }
  normalise(out, 0.95f);
  return out;
}

// A stinger rendered in a loop longer than itself: drops the silence after
// it, with a short fade so it ends without a click.
std::vector<float> without_silent_tail(std::vector<float> stereo) {
  std::size_t end = stereo.size();
  while (end >= 2 && std::fabs(stereo[end - 1]) < 1e-3f && std::fabs(stereo[end - 2]) < 1e-3f) end -= 2;
  stereo.resize(end);
  const std::size_t fade = std::min<std::size_t>(end / 2, kRate / 50);
  for (std::size_t i = 0; i < fade; ++i) {
    const auto g = static_cast<float>(i) / static_cast<float>(fade);
    stereo[end - 2 - 2 * i] *= g;
    stereo[end - 1 - 2 * i] *= g;
  }
  return stereo;
}

}  // namespace

void add_sounds(std::vector<SoundJob>& jobs) {
  jobs.push_back({"gunshot.wav", [] { return wav_bytes(gunshot(), 1, kRate); }});
  jobs.push_back({"explosion.wav", [] { return wav_bytes(explosion(), 1, kRate); }});
  jobs.push_back({"level_won.wav", [] { return wav_bytes(without_silent_tail(won_stinger()), 2, kRate); }});
  jobs.push_back({"level_lost.wav", [] { return wav_bytes(without_silent_tail(lost_stinger()), 2, kRate); }});
  jobs.push_back({"main_menu_music.mp3", [] { return mp3_bytes(menu_music(), kRate, 112); }});
  jobs.push_back({"during_gameplay_background.mp3", [] { return mp3_bytes(gameplay_music(), kRate, 112); }});
}

}  // namespace assetgen
