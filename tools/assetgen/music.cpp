/*
 * Composes two 16-bar loops as text and renders them through a Loop. Chord names are expanded into
 * step tracks for the accompaniment, while the leads are written out by hand, and both go to
 * Loop::melody in the same notation. Drum tracks are strings with one character per step. Each
 * part is mixed into the same Loop, and finish then levels the sum, so making one part louder can
 * change the level of the others. A bar holds eight melody steps at two per beat or sixteen steps
 * at four per beat, and the tracks must keep to that to stay aligned.
 */
#include "music.h"

#include <sstream>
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
// fifth, any other number is semitones; "." rests, "-" holds.
std::string from_chords(const std::vector<std::string>& bars, const std::vector<std::string>& pattern,
                        int octave_shift) {
  std::ostringstream out;
  for (const std::string& bar : bars) {
    std::istringstream names(bar);
    std::vector<std::string> chords;
    for (std::string c; names >> c;) chords.push_back(c);
    for (std::size_t s = 0; s < pattern.size(); ++s) {
      // Integer division shares the pattern evenly among the bar's chords: with "C Am" and eight
      // steps, steps 0 to 3 use C and 4 to 7 use Am. A bar must name at least one chord, or there
      // is nothing to index.
      const Chord c = chord(chords[s * chords.size() / pattern.size()]);
      const std::string& p = pattern[s];
      // Rests and holds are copied through before the number is parsed, as std::stoi would throw
      // on them.
      if (p == "." || p == "-") {
        out << p << ' ';
        continue;
      }
      int offset = std::stoi(p);
      // The values 3, 5 and 10 are taken as chord tones, so a pattern cannot ask for those plain
      // semitone distances.
      if (offset == 3)
        offset = c.minor ? 3 : 4;
      else if (offset == 5)
        offset = 7;
      else if (offset == 10)
        offset = c.minor ? 15 : 16;  // third, an octave up
      // For chord C, pattern "3" and a shift of 2, this is 36 + 4 + 24 = 64, written as E4.
      out << note_name(c.root + offset + 12 * octave_shift) << ' ';
    }
    // The bar mark is only for reading; split_steps drops it.
    out << "| ";
  }
  return out.str();
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// Upbeat menu tune in C: a syncopated hook over I-V-vi-IV, octave bass,
// off-beat chord stabs and a driving beat. 16 bars at 168 bpm.
std::vector<float> menu_music() {
  // One entry per bar, sixteen in all; the last two bars change chord halfway.
  const std::vector<std::string> bars = {"C",  "G", "Am", "F", "C", "G", "F",    "G",
                                         "Am", "F", "C",  "G", "F", "G", "C Am", "Dm G"};
  // Eight steps in each bar. Since the bar marks carry no timing, one step too many or too few
  // would shift everything after it against the bass and drums.
  const std::string lead =
      "G5 . E5 G5 . C6 - . | B5 . G5 B5 . D6 - . | C6 . A5 C6 . E6 - D6 | C6 - A5 - F5 - G5 - | "
      "G5 . E5 G5 . C6 - . | B5 . G5 B5 . D6 - . | F6 - E6 - D6 - C6 - | D6 - - - B5 - G5 - | "
      "E6 - D6 C6 - A5 - . | F5 A5 C6 A5 F5 - . . | E6 - D6 C6 - G5 - . | D5 G5 B5 D6 G6 - - . | "
      "A5 . F5 A5 . C6 - . | B5 . G5 B5 . D6 - . | E6 - C6 - A5 - C6 - | D6 - F6 - B5 - G5 - | ";
  Loop loop(168, 16);
  Voice lead_voice{Wave::Pulse25, 0.004, 0.14, 0.55, 0.07, 0.2, 5200, 2500, 7, 0.18, 0};
  Voice echo = lead_voice;
  echo.volume = 0.05;
  Voice bass{Wave::Saw, 0.003, 0.09, 0.4, 0.04, 0.26, 700, 1800, 0, 0, 0};
  Voice stab{Wave::Square, 0.002, 0.05, 0.15, 0.04, 0.05, 3200, 1500, 9, 0, 0};
  loop.melody(lead_voice, lead, 2, 0.85, -0.05);
  // A quiet echo a dotted eighth later, panned away.
  loop.melody(echo, lead, 2, 0.85, 0.6, 0, 1.5);
  loop.melody(bass, from_chords(bars, {"0", "12", "0", "12", "0", "12", "5", "12"}, 0), 2, 0.6, 0.0);
  // A track sounds one note per step, so a chord takes one pass for each of its root, third and
  // fifth. Over C these are C4, E4 and G4.
  for (const char* interval : {"0", "3", "5"}) {
    loop.melody(stab, from_chords(bars, {".", interval, ".", interval, ".", interval, ".", interval}, 2), 2, 0.5, 0.35);
  }
  // Seven plain bars and a fill make 8 x 16 = 128 steps, half of the loop.
  const std::string kick = repeat("X...x...X...x...", 7) + "X...x...X.x.x.x.";
  const std::string snare = repeat("....X.......X...", 7) + "....X...X.xxXXXX";
  const std::string hats = repeat("x.x.x.x.x.x.x.x.", 8);
  const std::string open = repeat("..x...x...x...x.", 8);
  // The second round puts 128 rests in front, which moves the same eight bars, fill included, to
  // bar nine. Each drums call restarts its seeds, so both halves are rendered from the same ones.
  for (int half = 0; half < 2; ++half) {
    loop.drums(Drum::Kick, repeat(".", 128 * half) + kick, 4, 0.7, 0.0);
    loop.drums(Drum::Snare, repeat(".", 128 * half) + snare, 4, 0.45, 0.05);
    loop.drums(Drum::ClosedHat, repeat(".", 128 * half) + hats, 4, 0.22, 0.3);
    loop.drums(Drum::OpenHat, repeat(".", 128 * half) + open, 4, 0.1, 0.3);
  }
  return loop.finish();
}

// Lighter, bouncier gameplay tune in F: staccato marimba-like lead,
// plucked bass, a rippling arpeggio and a shuffling kit. 16 bars at 176 bpm.
std::vector<float> gameplay_music() {
  const std::vector<std::string> bars = {"F",  "Dm", "Bb", "C",  "F",  "Dm", "Gm", "C",
                                         "Bb", "C",  "Am", "Dm", "Gm", "C",  "F",  "C"};
  const std::string lead =
      "F5 . A5 . C6 . A5 . | D5 . F5 . A5 G5 F5 . | D5 . F5 . Bb5 . A5 G5 | E5 - G5 - C6 - - . | "
      "A5 . C6 . F6 . C6 . | D6 . C6 A5 . F5 . . | G5 . Bb5 . D6 . C6 Bb5 | A5 - G5 - E5 - C5 . | "
      "F5 F5 . D5 F5 . Bb5 . | G5 G5 . E5 G5 . C6 . | A5 . C6 . E6 . C6 A5 | F5 - D5 - A5 - - . | "
      "Bb5 . A5 G5 . F5 G5 . | C6 . Bb5 A5 . G5 E5 . | F5 . A5 C6 F6 . C6 . | E5 - G5 - Bb5 - C6 . | ";
  Loop loop(176, 16);
  Voice marimba{Wave::Triangle, 0.002, 0.16, 0.12, 0.09, 0.4, 0, 0, 0, 0, 0.35};
  Voice bell{Wave::Sine, 0.002, 0.3, 0.0, 0.2, 0.08, 0, 0, 0, 0, 0.5};
  Voice bass{Wave::Square, 0.003, 0.07, 0.25, 0.04, 0.2, 600, 1400, 0, 0, 0};
  Voice arp{Wave::Pulse25, 0.002, 0.05, 0.1, 0.03, 0.045, 2800, 1200, 0, 0, 0};
  loop.melody(marimba, lead, 2, 0.55, 0.0);
  // Doubles the lead an octave higher, quieter and to the other side of the arpeggio.
  loop.melody(bell, lead, 2, 0.4, -0.3, 12);
  loop.melody(bass, from_chords(bars, {"0", ".", ".", "0", "12", ".", "5", "."}, 0), 2, 0.5, 0.0);
  // Sixteen offsets at four steps per beat fill the same bar as the bass's eight at two. The "10"
  // lets the line pass through the upper third: over F it gives 41 + 16 + 24 = 81, or A5.
  loop.melody(
      arp, from_chords(bars, {"0", "3", "5", "12", "10", "5", "3", "5", "0", "3", "5", "12", "10", "12", "5", "3"}, 2),
      4, 0.6, 0.45);
  const std::string kick = repeat("X......x..x.....", 7) + "X......x..x.x.x.";
  const std::string clap = repeat("....X.......X...", 7) + "....X.......X.xx";
  const std::string shaker = repeat("xx.xxx.xxx.xxx.x", 8);
  for (int half = 0; half < 2; ++half) {
    loop.drums(Drum::Kick, repeat(".", 128 * half) + kick, 4, 0.6, 0.0);
    loop.drums(Drum::Clap, repeat(".", 128 * half) + clap, 4, 0.3, -0.1);
    loop.drums(Drum::ClosedHat, repeat(".", 128 * half) + shaker, 4, 0.16, 0.35);
  }
  return loop.finish();
}

}  // namespace assetgen
