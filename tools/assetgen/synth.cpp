/*
 * Builds notes and drum hits one sample at a time. A pitched note goes from note number to
 * frequency, through one to three oscillators and an optional lowpass, and is then shaped by its
 * envelope; a drum mixes a tone, filtered noise or both. Oscillators, filters and noise sources
 * remember their last step, so each belongs to one signal and is advanced once a sample. The
 * renderers create them afresh on every call, and equal arguments including the seed give equal
 * sound.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Smooths a jump over one sample on each side of phase 0, where dt is the phase step. The value
// climbs from 0 to 1 just before the wrap and from -1 to 0 just after it, so a saw minus this
// passes through 0 instead of leaping.
double blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

std::size_t samples(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate); }

}  // namespace

// Note 69 is 440 Hz and 12 more doubles it, so 81 is 880. Fractions of a note work too.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  // The shift leaves 53 bits, which a double holds exactly. Scaling gives 0 up to but not
  // including 2, hence a result from -1 to just under 1.
  return static_cast<double>(state_ >> 11) * 0x1.0p-52 - 1.0;
}

Svf::Out Svf::process(double x, double cutoff_hz, double q) {
  // tan grows without bound at half the sample rate, so the cutoff is held between 20 Hz and 19845
  // Hz.
  const double g = std::tan(kPi * std::clamp(cutoff_hz, 20.0, kRate * 0.45) / kRate);
  const double k = 1.0 / q;
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = x - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  // The three outputs satisfy low + k * band + high = x. The two stored values must be updated
  // once per sample, in order.
  return {v2, v1, x - k * v1 - v2};
}

double adsr(double t, double gate, double attack, double decay, double sustain, double release) {
  auto held = [&](double u) {
    if (u < attack) return u / attack;
    return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
  };
  // The release starts from the level reached at the gate, even in mid attack: with attack 0.01
  // and gate 0.005 it falls from 0.5, not from 1. Decay and release are divisors and must be above
  // zero.
  if (t < gate) return held(t);
  return held(gate) * std::exp(-(t - gate) / release);
}

double Osc::next(double hz, Wave wave) {
  const double dt = hz / kRate;
  double out = 0;
  switch (wave) {
    case Wave::Sine: out = std::sin(2 * kPi * phase_); break;
    case Wave::Saw: out = 2 * phase_ - 1 - blep(phase_, dt); break;
    case Wave::Triangle: out = phase_ < 0.5 ? 4 * phase_ - 1 : 3 - 4 * phase_; break;
    case Wave::Square:
    case Wave::Pulse25: {
      const double width = wave == Wave::Square ? 0.5 : 0.25;
      // The wave jumps up at phase 0 and down at width. The second correction shifts the phase so
      // that width lands on 0: at 0.5, fmod(1.0, 1) = 0.
      out = (phase_ < width ? 1.0 : -1.0) + blep(phase_, dt) - blep(std::fmod(phase_ + 1 - width, 1.0), dt);
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1) phase_ -= 1;
  return out;
}

std::vector<float> render_note(const Voice& v, double midi, double gate, std::uint64_t seed) {
  // After five release times the level is down to about 0.7 per cent, so the cut is hardly heard.
  // A gate of 0.25 s with release 0.08 gives 0.65 s.
  const std::size_t n = samples(gate + v.release * 5);
  std::vector<float> out(n);
  Osc a, b, c;
  Svf filter;
  Noise drift(seed);
  const double hz = midi_hz(midi);
  const double detune = std::pow(2.0, v.detune_cents / 1200.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Vibrato starts at 0.15 s and reaches full depth at 0.4 s; short notes stay steady.
    const double vib = t > 0.15 ? v.vibrato * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, (t - 0.15) * 4) : 0.0;
    const double f = hz * std::pow(2.0, vib / 12.0);
    double s = a.next(f, v.wave);
    if (v.detune_cents != 0) s = 0.6 * s + 0.4 * b.next(f * detune, v.wave);
    if (v.octave_mix > 0) s += v.octave_mix * c.next(f * 2, Wave::Sine);
    // A cutoff of 0 skips the filter, and cutoff_env then has no effect either.
    if (v.cutoff > 0) {
      const double cut = v.cutoff + v.cutoff_env * std::exp(-t / 0.08);
      s = filter.process(s, cut, 0.8).low;
    }
    s += drift.next() * 0.0005;
    out[i] = static_cast<float>(s * v.volume * adsr(t, gate, v.attack, v.decay, v.sustain, v.release));
  }
  return out;
}

std::vector<float> render_drum(Drum d, std::uint64_t seed) {
  Noise noise(seed);
  Svf f1;
  Osc tone;
  const double length = d == Drum::OpenHat ? 0.35 : d == Drum::Kick ? 0.4 : 0.25;
  std::vector<float> out(samples(length));
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = 0;
    switch (d) {
      case Drum::Kick: {
        const double hz = 45 + 110 * std::exp(-t / 0.03);
        phase += hz / kRate;
        s = std::sin(2 * kPi * phase) * std::exp(-t / 0.16) * 0.9;
        s += f1.process(noise.next(), 3000, 0.7).band * std::exp(-t / 0.004) * 0.6;
        break;
      }
      case Drum::Snare: {
        const double body = tone.next(190 * (1 + 0.3 * std::exp(-t / 0.02)), Wave::Triangle) * std::exp(-t / 0.05);
        const double rattle = f1.process(noise.next(), 4200, 0.6).band * std::exp(-t / 0.09);
        s = 0.45 * body + 0.9 * rattle;
        break;
      }
      case Drum::ClosedHat:
      case Drum::OpenHat: {
        const double decay = d == Drum::ClosedHat ? 0.025 : 0.12;
        s = f1.process(noise.next(), 8000, 0.7).high * std::exp(-t / decay) * 0.5;
        break;
      }
      case Drum::Clap: {
        // Three 10 ms rounds, each loud for 4 ms and then at 0.3, imitate several hands; the tail
        // starts at 0.03 s.
        const double bursts = t < 0.03 ? (std::fmod(t, 0.01) < 0.004 ? 1.0 : 0.3) : std::exp(-(t - 0.03) / 0.07);
        s = f1.process(noise.next(), 1600, 1.2).band * bursts * 1.2;
        break;
      }
    }
    const double fade = std::min(1.0, (length - t) / 0.02);
    out[i] = static_cast<float>(s * fade);
  }
  return out;
}

}  // namespace assetgen
