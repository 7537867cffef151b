/*
 * Turns script text into a list of commands, checking each line completely before it is kept. The
 * first bad line throws, so a caller gets either the whole script or nothing. The checks here are
 * what let the player index a command's numbers and trust the order of times without testing them
 * again.
 */
#include "engine/script.h"

#include <cmath>
#include <map>
#include <sstream>

#include "engine/clock.h"
#include "engine/controller.h"
#include "engine/internal/input_keys.h"

namespace engine {

namespace {
// Verbs and the numbers they take; kPath, kKeyName and kWord take one word
// instead.
constexpr int kPath = -1;
constexpr int kKeyName = -2;
constexpr int kWord = -3;
const std::map<std::string, int>& verbs() {
  static const std::map<std::string, int> v = {
      {"down", 3},       {"move", 3},      {"up", 3},      {"cancel", 3},         {"tap", 2},
      {"aim", 2},        {"release", 0},   {"shot", 2},    {"screenshot", kPath}, {"dump", kPath},
      {"key", kKeyName}, {"focus", kWord}, {"pad", kWord}, {"button", kWord},     {"stick", 2},
      {"quit", 0}};
  return v;
}

// The word must be used up to its end, so "12x" fails although a number could be read from it.
// Infinite values and NaN are refused too.
bool parseNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  std::istringstream s(word);
  s >> out;
  return !s.fail() && s.eof() && std::isfinite(out);
}

// A script saved by an editor that marks its text as UTF-8.
void skipByteOrderMark(std::string& text) {
  // Searching backwards from position 0 tests only the start of the text.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
}

[[noreturn]] void fail(int line, const std::string& why) {
  throw ScriptError("script line " + std::to_string(line) + ": " + why);
}

// The one word of focus, pad and button lines.
void checkWord(int line, const std::string& verb, const std::string& word) {
  if (verb == "focus" && word != "lost" && word != "gained") fail(line, "focus takes 'lost' or 'gained'");
  if (verb == "pad" && word != "plug" && word != "unplug") fail(line, "pad takes 'plug' or 'unplug'");
  if (verb == "button" && !VirtualPad::knownButton(word))
    fail(line, "button takes a, b, x, y, start, back, left, right, up or down");
}
}  // namespace

std::vector<ScriptCommand> parseScript(std::istream& in) {
  std::vector<ScriptCommand> out;
  std::string text;
  int line = 0;
  double last = 0;
  while (std::getline(in, text)) {
    ++line;
    if (line == 1) skipByteOrderMark(text);
    // A '#' starts a comment anywhere in the line, even inside a word, so a file name cannot
    // contain one.
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    // Blank and comment lines are skipped after being counted, which keeps line numbers in
    // messages equal to those in the file.
    if (w.empty()) continue;
    ScriptCommand c;
    c.line = line;
    if (!parseNumber(w[0], c.time) || c.time < 0) fail(line, "'" + w[0] + "' is not a time in milliseconds");
    if (c.time > kMaxVirtualMs) fail(line, "'" + w[0] + "' is beyond the longest run, " + longestRun());
    // Equal times are allowed and keep their order in the file. The player stops at the first
    // command not yet due, so an earlier time further down would be held up.
    if (c.time < last) fail(line, "time goes backwards");
    last = c.time;
    if (w.size() < 2) fail(line, "missing command");
    c.verb = w[1];
    auto verb = verbs().find(c.verb);
    if (verb == verbs().end()) fail(line, "unknown command '" + c.verb + "'");
    // At least two words are present here, so the unsigned subtraction cannot wrap.
    size_t args = w.size() - 2;
    if (verb->second == kKeyName) {
      if (args != 1) fail(line, "key takes one key name");
      // The name is parsed only to check it; the command keeps the text, and the player parses it
      // again when the key is pressed.
      auto key = parseKeyName(w[2]);
      if (!key) fail(line, "'" + w[2] + "' is not a key name");
      c.key = w[2];
    } else if (verb->second == kWord) {
      // With a wrong number of words an empty one is passed on, which checkWord refuses for focus
      // and pad with their usual message.
      checkWord(line, c.verb, args == 1 ? w[2] : "");
      c.word = w[2];
    } else if (verb->second == kPath) {
      if (args != 1) fail(line, c.verb + " takes one file name");
      c.path = w[2];
    } else {
      if (args != static_cast<size_t>(verb->second))
        fail(line, c.verb + " takes " + std::to_string(verb->second) + " numbers");
      for (size_t i = 2; i < w.size(); ++i) {
        double v;
        if (!parseNumber(w[i], v)) fail(line, "'" + w[i] + "' is not a number");
        c.numbers.push_back(v);
      }
      if (c.verb == "stick" && (std::abs(c.numbers[0]) > 1 || std::abs(c.numbers[1]) > 1))
        fail(line, "stick takes two tilts from -1 to 1");
      // Fingers run from 0 to 63, and 2.5 is refused because it differs from its floor. The player
      // keeps 64 for taps, so a script cannot name that finger.
      bool fingered = c.verb == "down" || c.verb == "move" || c.verb == "up" || c.verb == "cancel";
      if (fingered && (c.numbers[0] < 0 || c.numbers[0] > 63 || c.numbers[0] != std::floor(c.numbers[0])))
        fail(line, "finger '" + w[2] + "' is not a small whole number");
    }
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<ScriptCommand> parseScriptText(const std::string& text) {
  std::istringstream in(text);
  return parseScript(in);
}

}  // namespace engine
