// Our small synthesiser: oscillators, envelopes, filters and the voices
// (lead, bass, chord, drums) the music and the sound effects are made of.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int kRate = 44100;

double midi_hz(double note);

// White noise from a fixed seed.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 2654435761u + 1) {}
  double next();

 private:
  std::uint64_t state_;
};

// Zero-delay state-variable filter: low, band and high outputs at once.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  Out process(double x, double cutoff_hz, double q);

 private:
  double ic1_ = 0, ic2_ = 0;
};

// Attack-decay-sustain-release level at time t of a note held for gate s.
double adsr(double t, double gate, double attack, double decay, double sustain, double release);

enum class Wave { Square, Pulse25, Saw, Triangle, Sine };

// Band-limited (polyBLEP) oscillator.
class Osc {
 public:
  double next(double hz, Wave wave);

 private:
  double phase_ = 0;
};

struct Voice {
  Wave wave = Wave::Square;
  double attack = 0.005, decay = 0.12, sustain = 0.6, release = 0.08;
  double volume = 0.2;
  double cutoff = 6000;     // lowpass; 0 = none
  double cutoff_env = 0;    // extra cutoff at the note start, decaying
  double detune_cents = 0;  // a second oscillator, detuned
  double vibrato = 0;       // semitones, after the first 0.15 s
  double octave_mix = 0;    // a sine an octave above
};

// One note of a pitched voice: seconds of sound for a note held gate seconds.
std::vector<float> render_note(const Voice& v, double midi, double gate, std::uint64_t seed);

enum class Drum { Kick, Snare, ClosedHat, OpenHat, Clap };
std::vector<float> render_drum(Drum d, std::uint64_t seed);

}  // namespace assetgen
