/*
 * Turns the program's arguments into a RuntimeOptions and a verdict: Run, Exit or Error. One pass
 * from left to right writes each setting straight into the caller's struct, and the checks on
 * pairs of options wait until that pass is over, so they hold whatever order the options came in.
 * The first bad argument ends the pass with a message and the usage text on standard error. What
 * was read before it stays in the struct, so after Error the options may be half filled.
 */
#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/clock.h"
#include "engine/runtime.h"

namespace engine {

namespace {
const char* kUsage =
    "usage: gorvanta [options]\n"
    "  --headless            no window, no audio device; the virtual clock runs as fast as it can\n"
    "  --until MS            stop after MS milliseconds of virtual time (headless; default: end of script + 100)\n"
    "  --script FILE         input script; \"-\" reads standard input\n"
    "  --events FILE         write the event log to FILE; \"-\" is standard output\n"
    "  --data-dir DIR        the documents directory holding \"defaults\" (headless default: a temporary folder)\n"
    "  --assets DIR          where the images and sounds are\n"
    "  --scene NAME          after start-up, enter scene NAME instead of the main menu\n"
    "  --other-audio         start up as if another app's audio were playing\n"
    "  --scale N             headless screenshots at N times the stage size (default 1)\n"
    "  --fullscreen          windowed mode only\n"
    "  --stretch             stretch the stage to fill the window or screen without keeping its shape\n"
    "  --level-file FILE     play the level of FILE straight away, its pictures painted from the file\n"
    "                        (see levels/GUIDE.md); a level played from a file saves no progress\n"
    "  --watch               with --level-file: when the file is saved, rebuild the level (a bad save shows\n"
    "                        why and keeps the last good one); headless, the frames keep to real time\n"
    "  --help, --version\n"
    "In play, F3 turns the debug view on and off: every body's outline and tag, the joints,\n"
    "the spawn point and the arrow's pivot.\n";
}  // namespace

// --help and --version act as soon as they are met: "--help --bogus" exits, while "--bogus --help"
// is an error. A setting given twice keeps its last value.
CommandLine parseCommandLine(int argc, char** argv, RuntimeOptions& out) {
  auto bad = [](const std::string& why) {
    std::cerr << "gorvanta: " << why << "\n" << kUsage;
    return CommandLine::Error;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so that the loop does
    // not read it again as an option: "--script --watch" names a script called "--watch". At the
    // end of the arguments it returns false and leaves the target as it was.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help") {
      std::cout << kUsage;
      return CommandLine::Exit;
    } else if (a == "--version") {
      std::cout << "Gorvanta 1.01\n";
      return CommandLine::Exit;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--other-audio") {
      out.otherAudio = true;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--stretch") {
      out.stretch = true;
    } else if (a == "--until") {
      if (!value(v)) return bad("--until needs a time in milliseconds");
      std::istringstream s(v);
      double ms = -1;
      s >> ms;
      // The whole text must be one number: "500ms" stops the read at the m, short of the end, and
      // is refused. Zero is allowed.
      if (s.fail() || !s.eof() || !std::isfinite(ms) || ms < 0) return bad("--until: '" + v + "' is not a time");
      if (ms > kMaxVirtualMs) return bad("--until: '" + v + "' is beyond the longest run, " + longestRun());
      out.untilMs = ms;
    } else if (a == "--scale") {
      if (!value(v)) return bad("--scale needs a number");
      std::istringstream s(v);
      int n = 0;
      s >> n;
      // The same whole-text test, so "2.5" is refused: an int read stops at the dot.
      if (s.fail() || !s.eof() || n < 1 || n > 4) return bad("--scale: '" + v + "' is not 1 to 4");
      out.scale = n;
    } else if (a == "--script") {
      if (!value(out.script)) return bad("--script needs a file");
    } else if (a == "--events") {
      if (!value(out.events)) return bad("--events needs a file");
    } else if (a == "--data-dir") {
      if (!value(out.dataDir)) return bad("--data-dir needs a folder");
    } else if (a == "--assets") {
      if (!value(out.assets)) return bad("--assets needs a folder");
    } else if (a == "--scene") {
      // An empty name is refused here because the checks after the loop take an empty string to
      // mean the option was not given.
      if (!value(out.scene) || out.scene.empty()) return bad("--scene needs a scene name");
    } else if (a == "--level-file") {
      if (!value(out.levelFile) || out.levelFile.empty()) return bad("--level-file needs a level file");
    } else if (a == "--watch") {
      out.watch = true;
    } else {
      return bad("unknown option '" + a + "'");
    }
  }
  if (out.watch && out.levelFile.empty()) return bad("--watch watches the file of --level-file, and there is none");
  if (!out.levelFile.empty() && !out.scene.empty())
    return bad("--level-file and --scene each choose the level; give one");
  return CommandLine::Run;
}

}  // namespace engine
