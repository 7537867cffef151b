#include "music.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sequencer.h"

namespace assetgen {

namespace {

struct Chord {
  int root;  // midi note in octave 2
  bool minor;
};

// Reads a letter, an optional # or b, then an optional m for minor. "Bb" gives root 46 and major;
// "Am" gives root 45 and minor. A name that starts with no valid note letter makes note_number
// throw.
Chord chord(const std::string& name) {
  std::size_t i = 1;
  std::string root(1, name[0]);
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) root += name[i++];
  return {note_number(root + "2"), i < name.size() && name[i] == 'm'};
}

// Inverse of note_number for the notes used here: 60 becomes C4, since 60 / 12 - 1 is 4. The mixed
// sharps and flats are harmless because note_number reads both.
std::string note_name(int midi) {
  static const char* names[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
  return std::string(names[midi % 12]) + std::to_string(midi / 12 - 1);
}

// Expands a chord per bar (two names split the bar) into steps by a
// pattern of offsets from the root: 3 and 5 mean the chord's third and
// fifth, 10 the third an octave up, any other number is semitones; "."
// rests, "-" holds.
std::string from_chords(const std::vector<std::string>& bars, const std::vector<std::string>& pattern,
                        int octave_shift) {
  std::ostringstream out;
  for (const std::string& bar : bars) {
    std::istringstream names(bar);
    std::vector<std::string> chords;
    for (std::string c; names >> c;) chords.push_back(c);
    for (std::size_t s = 0; s < pattern.size(); ++s) {
      const Chord c = chord(chords[s * chords.size() / pattern.size()]);
      const std::string& p = pattern[s];
      if (p == "." || p == "-") {
        out << p << ' ';
        continue;
      }
      int offset = std::stoi(p);
      if (offset == 3)
        offset = c.minor ? 3 : 4;
      else if (offset == 5)
        offset = 7;
      else if (offset == 10)
        offset = c.minor ? 15 : 16;
      out << note_name(c.root + offset + 12 * octave_shift) << ' ';
    }
    out << "| ";
  }
  return out.str();
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The instruments of a piece, each with where it sits in the mix.
struct Part {
  Voice voice;
  int steps_per_beat;
  double gate, pan;
};

// One passage of a piece: its chords (a bar each), and what each
// instrument plays over them. Empty parts are silent in the passage; a
// pattern is one bar of offsets for from_chords; drum patterns are one bar
// of sixteenths, and the passage's last bar takes the fill when one is given.
struct Section {
  std::vector<std::string> chords;
  std::string lead;  // the tune, in eighths, written out in full
  int lead_part = 0;
  std::vector<std::string> bass, arp, pad, counter;
  std::string kick, snare, hats, fill;
  int transpose = 0;  // semitones: a passage may change key
};

struct Band {
  std::vector<Part> leads;
  Part bass, arp, pad, counter;
  double kick = 0.6, snare = 0.4, hats = 0.18;
};

// Lays the passages end to end in one loop, so that the last runs back
// into the first.
std::vector<float> perform(double bpm, const Band& band, const std::vector<Section>& song) {
  int bars = 0;
  for (const Section& s : song) bars += static_cast<int>(s.chords.size());
  Loop loop(bpm, bars);
  std::string kick, snare, hats;
  int at = 0;  // bars so far
  for (const Section& s : song) {
    const int n = static_cast<int>(s.chords.size());
    auto play = [&](const Part& p, const std::string& track) {
      if (!track.empty())
        loop.melody(p.voice, track, p.steps_per_beat, p.gate, p.pan, s.transpose, at * 4.0 * p.steps_per_beat);
    };
    if (!s.lead.empty()) {
      if (split_steps(s.lead).size() != static_cast<std::size_t>(8 * n))
        throw std::logic_error("a tune of " + std::to_string(split_steps(s.lead).size()) + " eighths over " +
                               std::to_string(n) + " bars");
      play(band.leads[static_cast<std::size_t>(s.lead_part)], s.lead);
    }
    if (!s.bass.empty()) play(band.bass, from_chords(s.chords, s.bass, 0));
    if (!s.arp.empty()) play(band.arp, from_chords(s.chords, s.arp, 2));
    if (!s.counter.empty()) play(band.counter, from_chords(s.chords, s.counter, 2));
    for (const std::string& tone : s.pad) play(band.pad, from_chords(s.chords, {tone, "-", "-", "-"}, 1));
    auto drum_bars = [&](const std::string& bar, const std::string& fill) {
      if (bar.empty()) return repeat("................", n);
      return repeat(bar, n - 1) + (fill.empty() ? bar : fill);
    };
    kick += drum_bars(s.kick, "");
    snare += drum_bars(s.snare, s.fill);
    hats += drum_bars(s.hats, "");
    at += n;
  }
  loop.drums(Drum::Kick, kick, 4, band.kick, 0.0);
  loop.drums(Drum::Snare, snare, 4, band.snare, 0.05);
  loop.drums(Drum::ClosedHat, hats, 4, band.hats, 0.3);
  return loop.finish();
}

}  // namespace

// The menu piece in C, 64 bars at 160 bpm (96 s): a quiet opening, the
// syncopated hook, a singing middle, a breakdown over borrowed chords, a
// snare build, the hook a tone higher with its echo, and a turnaround that
// runs back into the opening.
std::vector<float> menu_music() {
  Band band;
  Voice pulse{Wave::Pulse25, 0.004, 0.14, 0.5, 0.07, 0.17, 4200, 2000, 7, 0.15, 0};
  Voice bell{Wave::Sine, 0.004, 0.5, 0.25, 0.25, 0.16, 0, 0, 0, 0.12, 0.45};
  band.leads = {{pulse, 2, 0.85, -0.05}, {bell, 2, 0.95, -0.1}};
  band.bass = {{Wave::Saw, 0.003, 0.09, 0.4, 0.04, 0.16, 650, 1500, 0, 0, 0}, 2, 0.6, 0.0};
  band.kick = 0.45;
  band.arp = {{Wave::Triangle, 0.002, 0.12, 0.1, 0.08, 0.07, 0, 0, 0, 0, 0.3}, 4, 0.5, 0.4};
  band.pad = {{Wave::Saw, 0.35, 1.2, 0.7, 0.6, 0.035, 1300, 0, 14, 0, 0}, 1, 1.0, -0.35};
  band.counter = {{Wave::Square, 0.002, 0.05, 0.15, 0.04, 0.045, 2600, 1200, 9, 0, 0}, 2, 0.5, 0.35};

  const std::vector<std::string> stabs = {".", "3", ".", "5", ".", "3", ".", "5"};
  const std::vector<std::string> octave_bass = {"0", "12", "0", "12", "0", "12", "5", "12"};
  const std::string beat = "X...x...X...x...", back = "....X.......X...", eighths = "x.x.x.x.x.x.x.x.";

  Section intro;
  intro.chords = {"Am", "F", "C", "G"};
  intro.pad = {"0", "3", "5"};
  intro.arp = {"0", "5", "12", "10", "5", "12", "10", "5", "0", "5", "12", "10", "5", "12", "10", "5"};
  intro.hats = "........x.......";

  // The hook in two halves that share the tune's shape but not its beat.
  Section hook;
  hook.chords = {"C", "G", "Am", "F", "C", "G", "F", "G"};
  hook.lead =
      "G5 . E5 G5 . C6 - . | B5 . G5 B5 . D6 - . | C6 . A5 C6 . E6 - D6 | C6 - A5 - F5 - G5 - | "
      "G5 . E5 G5 . C6 - . | B5 . G5 B5 . D6 - . | F6 - E6 - D6 - C6 - | D6 - - - B5 - G5 - | ";
  hook.bass = octave_bass;
  hook.counter = stabs;
  hook.kick = beat;
  hook.snare = back;
  hook.hats = eighths;
  hook.fill = "....X.......X.XX";

  Section answer;
  answer.chords = {"Am", "F", "C", "G", "F", "G", "C Am", "Dm G"};
  answer.lead =
      "E6 - D6 C6 - A5 - . | F5 A5 C6 A5 F5 - . . | E6 - D6 C6 - G5 - . | D5 G5 B5 D6 G6 - - . | "
      "A5 . F5 A5 . C6 - . | B5 . G5 B5 . D6 - . | E6 - C6 - A5 - C6 - | D6 - F6 - B5 - G5 - | ";
  answer.bass = {"0", ".", "5", "12", ".", "5", "10", "."};
  answer.arp = {"12", ".", "5", ".", "10", ".", "5", ".", "12", ".", "5", ".", "10", "5", "3", "."};
  answer.kick = "X.....x...X.....";
  answer.snare = back;
  answer.hats = "x.xxx.x.x.x.x.xx";
  answer.fill = "....X...X.xxXXXX";

  Section song;
  song.chords = {"F", "G", "Em", "Am", "Dm", "G", "C", "C"};
  song.lead =
      "A5 - - - G5 - F5 - | G5 - - - B5 - D6 - | E6 - - - D6 - B5 - | C6 - - - - - . . | "
      "A5 - - - C6 - F6 - | D6 - - - B5 - G5 - | E5 - G5 - C6 - E6 - | D6 - C6 - - - . . | ";
  song.lead_part = 1;
  song.bass = {"0", "-", "-", "5", "-", "-", "12", "-"};
  song.pad = {"3", "5"};
  song.kick = "X.......X.......";
  song.snare = "........X.......";
  song.hats = "x...x...x...x.x.";

  Section breakdown;
  breakdown.chords = {"Am", "Em", "F", "C", "Dm", "Am", "Bb", "G"};
  breakdown.lead =
      "E5 . . A5 - - G5 . | B4 . . E5 - - D5 . | C5 . . F5 - - A5 . | G5 - - - E5 - . . | "
      "F5 . . A5 - - D6 . | C6 - - - A5 - E5 . | F5 - D5 - Bb4 - D5 - | D5 - - - B4 - . . | ";
  breakdown.lead_part = 1;
  breakdown.arp = {"0", "3", "5", "12", "0", "3", "5", "12", "0", "3", "5", "12", "10", "5", "3", "5"};
  breakdown.bass = {"0", ".", ".", ".", "0", ".", ".", "."};
  breakdown.kick = "X...............";
  breakdown.hats = "..x...x...x...x.";

  Section build;
  build.chords = {"F", "G", "Am", "G"};
  build.arp = {"0", "5", "12", "10", "0", "5", "12", "10", "5", "12", "10", "19", "5", "12", "10", "19"};
  build.bass = {"0", "0", "0", "0", "0", "0", "0", "0"};
  build.pad = {"0", "5"};
  build.kick = "X.......X.......";
  build.snare = "..X...X...X...X.";
  build.fill = "XXXXXXXXXXXXXXXX";

  // The hook a tone higher, its halves swapping their beats.
  Section high = hook, high_answer = answer;
  high.transpose = high_answer.transpose = 2;
  high.bass = answer.bass;
  high.arp = {"12", ".", "10", ".", "5", ".", "10", ".", "12", ".", "10", ".", "5", "3", "5", "."};
  high.hats = "x.xxx.x.x.xxx.x.";
  high_answer.bass = octave_bass;
  high_answer.arp.clear();
  high_answer.counter = stabs;
  high_answer.chords.back() = "F G";

  Section turnaround;
  turnaround.chords = {"F", "G", "Em", "Am", "Dm", "G", "F", "E"};
  turnaround.lead =
      "C6 - A5 - F5 - A5 - | B5 - G5 - D5 - G5 - | G5 - E5 - B4 - E5 - | A5 - - - E5 - C5 - | "
      "D5 - F5 - A5 - D6 - | B5 - - - G5 - D5 - | C5 - A4 - C5 - F5 - | E5 - - - G#5 - B5 - | ";
  turnaround.bass = {"0", ".", "12", ".", "0", ".", "12", "5"};
  turnaround.pad = {"0", "3"};
  turnaround.kick = beat;
  turnaround.snare = back;
  turnaround.hats = "x.x.x.x.x.x.x...";
  turnaround.fill = "....X.......X.XX";

  return perform(160, band, {intro, hook, answer, song, breakdown, build, high, high_answer, turnaround});
}

// The play piece in F, 64 bars at 150 bpm (102 s), lighter and bouncier
// and kept out of the way: a marimba opening, the staccato tune, a bell
// melody over the subdominant, a darker passage in D minor, the tune a
// tone higher over a walking arpeggio, a new tune, and a turnaround.
std::vector<float> gameplay_music() {
  Band band;
  Voice marimba{Wave::Triangle, 0.002, 0.16, 0.12, 0.09, 0.36, 0, 0, 0, 0, 0.35};
  Voice bell{Wave::Sine, 0.003, 0.45, 0.2, 0.25, 0.2, 0, 0, 0, 0.1, 0.5};
  Voice reed{Wave::Pulse25, 0.01, 0.2, 0.45, 0.1, 0.11, 2400, 900, 6, 0.12, 0};
  band.leads = {{marimba, 2, 0.55, 0.0}, {bell, 2, 0.9, -0.25}, {reed, 2, 0.8, 0.15}};
  band.bass = {{Wave::Square, 0.003, 0.07, 0.25, 0.04, 0.18, 600, 1300, 0, 0, 0}, 2, 0.5, 0.0};
  band.arp = {{Wave::Pulse25, 0.002, 0.05, 0.1, 0.03, 0.04, 2600, 1100, 0, 0, 0}, 4, 0.6, 0.45};
  band.pad = {{Wave::Triangle, 0.3, 1.0, 0.75, 0.5, 0.06, 0, 0, 0, 0, 0.2}, 1, 1.0, -0.3};
  band.counter = {{Wave::Sine, 0.002, 0.25, 0.0, 0.15, 0.07, 0, 0, 0, 0, 0.5}, 2, 0.5, -0.4};
  band.kick = 0.5, band.snare = 0.26, band.hats = 0.14;

  const std::vector<std::string> pluck = {"0", ".", ".", "0", "12", ".", "5", "."};
  const std::vector<std::string> ripple = {"0", "3", "5", "12", "10", "5",  "3", "5",
                                           "0", "3", "5", "12", "10", "12", "5", "3"};
  const std::string skip = "X......x..x.....", clap = "....X.......X...", shaker = "xx.xxx.xxx.xxx.x";

  Section intro;
  intro.chords = {"F", "Dm", "Bb", "C"};
  intro.counter = {"0", "5", "12", "5", "10", "5", "12", "."};
  intro.pad = {"0", "3"};
  intro.hats = "....x.......x...";

  Section tune;
  tune.chords = {"F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C", "Bb", "C", "Am", "Dm", "Gm", "C", "F", "C"};
  tune.lead =
      "F5 . A5 . C6 . A5 . | D5 . F5 . A5 G5 F5 . | D5 . F5 . Bb5 . A5 G5 | E5 - G5 - C6 - - . | "
      "A5 . C6 . F6 . C6 . | D6 . C6 A5 . F5 . . | G5 . Bb5 . D6 . C6 Bb5 | A5 - G5 - E5 - C5 . | "
      "F5 F5 . D5 F5 . Bb5 . | G5 G5 . E5 G5 . C6 . | A5 . C6 . E6 . C6 A5 | F5 - D5 - A5 - - . | "
      "Bb5 . A5 G5 . F5 G5 . | C6 . Bb5 A5 . G5 E5 . | F5 . A5 C6 F6 . C6 . | E5 - G5 - Bb5 - C6 . | ";
  tune.bass = pluck;
  tune.arp = ripple;
  tune.kick = skip;
  tune.snare = clap;
  tune.hats = shaker;
  tune.fill = "....X.......X.xx";

  Section bells;
  bells.chords = {"Bb", "C", "Am", "Dm", "Gm", "C", "F", "F"};
  bells.lead =
      "D6 - - - C6 - Bb5 - | C6 - - - E6 - G6 - | E6 - - - C6 - A5 - | F5 - - - - - . . | "
      "G5 - - - Bb5 - D6 - | C6 - - - G5 - E5 - | F5 - A5 - C6 - F6 - | E6 - C6 - A5 - . . | ";
  bells.lead_part = 1;
  bells.bass = {"0", "-", "-", "-", "5", "-", "-", "-"};
  bells.pad = {"0", "3", "5"};
  bells.kick = "X.......X.......";
  bells.hats = "x...x...x...x...";

  Section shadow;
  shadow.chords = {"Dm", "Am", "Bb", "F", "Gm", "Dm", "Eb", "C"};
  shadow.lead =
      "D5 . F5 . A5 - G5 F5 | E5 . C5 . E5 - - . | F5 . D5 . Bb4 - D5 F5 | A5 - - - F5 - . . | "
      "G5 . Bb5 . D6 - C6 Bb5 | A5 . F5 . D5 - - . | Eb5 . G5 . Bb5 - G5 Eb5 | E5 - - - G5 - C6 . | ";
  shadow.lead_part = 2;
  shadow.arp = {"0", ".", "5", ".", "12", ".", "5", ".", "0", ".", "5", ".", "10", ".", "5", "."};
  shadow.bass = {"0", ".", "0", ".", "0", ".", "5", "."};
  shadow.kick = "X.........X.....";
  shadow.snare = "........X.......";
  shadow.hats = "..x...x...x...x.";

  Section lifted = tune;  // the tune a tone higher, over a walking arpeggio
  lifted.chords = {"F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C", "Bb", "C", "Am", "Dm", "Gm", "C", "F", "Eb"};
  lifted.transpose = 2;
  lifted.arp = {"0", "3", "5", "3", "12", "5", "10", "5", "0", "3", "5", "3", "12", "10", "5", "3"};
  lifted.counter = {".", "10", ".", ".", ".", "5", ".", "."};
  lifted.hats = "x.xxx.xxx.xxx.xx";

  Section wander;
  wander.chords = {"Gm", "C", "Am", "Dm", "Bb", "Gm", "C", "C"};
  wander.lead =
      "Bb5 . G5 . D5 . G5 A5 | Bb5 - C6 - E5 - G5 . | A5 . E5 . C5 . E5 F5 | A5 - - - D5 - F5 . | "
      "F5 . D5 . Bb4 . D5 F5 | G5 - Bb5 - D6 - Bb5 . | C6 . G5 . E5 . G5 Bb5 | C6 - - - - - . . | ";
  wander.bass = pluck;
  wander.pad = {"3"};
  wander.kick = skip;
  wander.snare = clap;
  wander.hats = "x.x.x.x.x.x.x.x.";

  Section turnaround;
  turnaround.chords = {"Bb", "C", "Bb", "C"};
  turnaround.counter = {"12", "10", "5", "3", "0", "3", "5", "10"};
  turnaround.bass = {"0", ".", "0", ".", "5", ".", "5", "."};
  turnaround.kick = skip;
  turnaround.hats = shaker;
  turnaround.snare = clap;
  turnaround.fill = "....X...X.X.XXXX";

  return perform(150, band, {intro, tune, bells, shadow, lifted, wander, turnaround});
}

// A bright rising flourish ending on a held major chord.
std::vector<float> won_stinger() {
  Loop loop(132, 2);
  Voice bell{Wave::Sine, 0.003, 0.4, 0.25, 0.3, 0.28, 0, 0, 0, 0, 0.5};
  Voice brass{Wave::Saw, 0.02, 0.3, 0.6, 0.35, 0.12, 2600, 1800, 8, 0.1, 0};
  loop.melody(bell, "C5 E5 G5 C6 - - - - - - - . . . . .", 4, 0.9, -0.2);
  loop.melody(brass, ". . . C5 - - - - - - - . . . . .", 4, 0.9, 0.2);
  loop.melody(brass, ". . . E5 - - - - - - - . . . . .", 4, 0.9, -0.1);
  loop.melody(brass, ". . . G5 - - - - - - - . . . . .", 4, 0.9, 0.1);
  loop.drums(Drum::Kick, "...X............................", 4, 0.5, 0.0);
  loop.drums(Drum::OpenHat, "...X............................", 4, 0.25, 0.3);
  return loop.finish(0.8);
}

// A drooping, wobbling fall of four notes.
std::vector<float> lost_stinger() {
  Loop loop(84, 2);
  Voice horn{Wave::Saw, 0.01, 0.25, 0.55, 0.25, 0.16, 1500, 700, 14, 0.35, 0};
  Voice low{Wave::Triangle, 0.005, 0.3, 0.5, 0.3, 0.2, 0, 0, 0, 0, 0};
  loop.melody(horn, "G4 - F#4 - F4 - E4 - - - - . . . . .", 4, 0.85, 0.0);
  loop.melody(low, "C3 - - - - - - - E2 - - - - . . .", 4, 0.85, 0.0);
  return loop.finish(0.75);
}

}  // namespace assetgen
