/*
 * Turns text tracks into a stereo loop by rendering each note or hit and adding it to two sample
 * buffers. melody and drums work out start times from step numbers, and add pans the sound and
 * wraps it round the end. The parts simply sum, with no limit on the level until finish, which
 * scales and interleaves them without changing the buffers. Tracks can therefore be added at any
 * point before finish is called.
 */
#include "sequencer.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace assetgen {

// Parses a capital letter, an optional # or b and one octave digit from 0 to 8; anything else
// throws. C4 is 0 + 12 x 5 = 60 and Bb4 is 11 - 1 + 60 = 70.
int note_number(const std::string& name) {
  static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note " + name);
  int n = semitone[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#')
    n += 1, ++i;
  else if (name[i] == 'b')
    n -= 1, ++i;
  // The length is tested first, so a name such as "C#" with no octave throws without its missing
  // digit being read.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') throw std::invalid_argument("bad note " + name);
  return n + 12 * (name[i] - '0' + 1);
}

// Steps are parted by white space. Only bar marks are dropped; rests and holds stay, as each takes
// up time.
std::vector<std::string> split_steps(const std::string& track) {
  std::istringstream in(track);
  std::vector<std::string> steps;
  for (std::string s; in >> s;) {
    if (s != "|") steps.push_back(s);
  }
  return steps;
}

Loop::Loop(double bpm, int bars, int beats_per_bar) : bpm_(bpm) {
  // Sixteen bars of four beats at 168 bpm last about 22.86 s, rounded to a whole number of
  // samples.
  const auto n = static_cast<std::size_t>(std::lround(bars * beats_per_bar * 60.0 / bpm * kRate));
  left_.assign(n, 0.0f);
  right_.assign(n, 0.0f);
}

// start is in seconds and must not be negative; one beyond the end wraps round. The loop must have
// at least one sample, as its length is the divisor.
void Loop::add(double start, const std::vector<float>& sound, double gain, double pan) {
  const std::size_t n = left_.size();
  const auto first = static_cast<std::size_t>(std::lround(start * kRate)) % n;
  // Equal-power panning: pan -1 to 1 maps to 0 to 90 degrees. The factor of root two makes the
  // centre 1.0 on both sides, and a full pan gives 1.41 on one side and 0 on the other.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * 0.25 * 3.14159265358979;
  const auto gl = static_cast<float>(gain * std::cos(angle) * 1.41421356);
  const auto gr = static_cast<float>(gain * std::sin(angle) * 1.41421356);
  // Tails wrap round to the start, so the loop has no seam.
  for (std::size_t i = 0; i < sound.size(); ++i) {
    const std::size_t at = (first + i) % n;
    left_[at] += sound[i] * gl;
    right_[at] += sound[i] * gr;
  }
}

void Loop::melody(const Voice& v, const std::string& track, int steps_per_beat, double gate, double pan, int transpose,
                  double delay) {
  const auto steps = split_steps(track);
  const double step = step_seconds(steps_per_beat);
  std::uint64_t seed = 1;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Holds are skipped because their note has already counted them; one that follows a rest is
    // silent.
    if (steps[i] == "-" || steps[i] == ".") continue;
    std::size_t held = 1;
    while (i + held < steps.size() && steps[i + held] == "-") ++held;
    // The gate shortens only the last step: a note with one hold at gate 0.85 lasts 1.85 steps.
    const double length = (static_cast<double>(held) - 1 + gate) * step;
    // Start times come from the step index rather than a running sum, so rounding does not build
    // up. Each note gets a new seed, in the same sequence on every call.
    add((static_cast<double>(i) + delay) * step, render_note(v, note_number(steps[i]) + transpose, length, seed++), 1.0,
        pan);
  }
}

void Loop::drums(Drum d, const std::string& track, int steps_per_beat, double volume, double pan) {
  const double step = step_seconds(steps_per_beat);
  std::uint64_t seed = 7;
  std::size_t i = 0;
  // Here each character is a step. Spaces and bar marks take no time, x and X are hits, and
  // anything else is a rest.
  for (const char c : track) {
    if (c == ' ' || c == '|') continue;
    if (c == 'x' || c == 'X') {
      const double accent = c == 'X' ? 1.0 : 0.7;
      add(static_cast<double>(i) * step, render_drum(d, seed++), volume * accent, pan);
    }
    ++i;
  }
}

std::vector<float> Loop::finish(double peak) const {
  std::vector<float> out(left_.size() * 2);
  // A tiny floor instead of zero, so a silent loop does not cause a division by zero.
  float loudest = 1e-6f;
  for (std::size_t i = 0; i < left_.size(); ++i)
    loudest = std::max({loudest, std::fabs(left_[i]), std::fabs(right_[i])});
  // Gentle saturation above the normalised level, then the final gain.
  const double drive = 1.3 / loudest;
  // Makes the loudest sample come out exactly at peak. Quieter ones are lifted by the curve: a
  // sample at half the maximum ends at about 0.66 of peak.
  const double norm = peak / std::tanh(1.3);
  for (std::size_t i = 0; i < left_.size(); ++i) {
    out[2 * i] = static_cast<float>(std::tanh(left_[i] * drive) * norm);
    out[2 * i + 1] = static_cast<float>(std::tanh(right_[i] * drive) * norm);
  }
  return out;
}

}  // namespace assetgen
