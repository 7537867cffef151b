// Turns note tables into a stereo loop. A track is a string of steps:
// a note name ("C5", "F#4", "Bb3") starts a note, "-" holds the previous
// one, "." is a rest, "|" only marks bars. Drum tracks are one character a
// step: "X" an accented hit, "x" a hit, "." a rest (spaces, "|" ignored).
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace assetgen {

class Loop {
 public:
  Loop(double bpm, int bars, int beats_per_bar = 4);

  // steps_per_beat: 2 for eighths, 4 for sixteenths. gate is the part of a
  // step a note sounds before its release (1 = legato). pan -1..1. delay
  // shifts the whole track later by that many steps.
  void melody(const Voice& v, const std::string& track, int steps_per_beat, double gate, double pan, int transpose = 0,
              double delay = 0);
  void drums(Drum d, const std::string& track, int steps_per_beat, double volume, double pan);
  // The mixed loop, interleaved stereo, soft-limited to peak.
  std::vector<float> finish(double peak = 0.89) const;

  std::size_t frames() const { return left_.size(); }
  double step_seconds(int steps_per_beat) const { return 60.0 / bpm_ / steps_per_beat; }

 private:
  void add(double start_seconds, const std::vector<float>& sound, double gain, double pan);

  double bpm_;
  std::vector<float> left_, right_;
};

// "C5" -> 72; throws std::invalid_argument on anything else.
int note_number(const std::string& name);
std::vector<std::string> split_steps(const std::string& track);

}  // namespace assetgen
