// The README's table of keys against the game's key tables: every key the
// README gives a screen is bound there, and every key bound on a screen is
// in the README for it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/key_tables.h"
#include "engine/debug_view.h"
#include "source_scan.h"

namespace {

using app::keys::Mod;
using app::keys::Screen;

// "Alt+Return" as a key and its modifier.
std::string spelled(std::string_view key, Mod mod) {
  // A modifier other than Ctrl or Alt adds nothing, so such a binding is compared by its bare key;
  // "Q" with Mod::Ctrl becomes "Ctrl+Q", the spelling the README must use.
  const std::string k(key);
  return mod == Mod::Ctrl ? "Ctrl+" + k : mod == Mod::Alt ? "Alt+" + k : k;
}

// Empty parts are kept, so callers can index table cells by position: "| a | b |" split at "|"
// gives "", " a ", " b " and "". An empty text gives one empty part. The separator must not be
// empty, or the search would never move on.
std::vector<std::string> split(const std::string& s, const std::string& by) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = s.find(by, from)) != std::string::npos; from = at + by.size())
    parts.push_back(s.substr(from, at - from));
  parts.push_back(s.substr(from));
  return parts;
}

// Strips spaces only, not tabs or carriage returns; a text of nothing but spaces comes back empty.
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The screens a README "Where" names: "won or lost overlay", "level, pause
// overlay", "settings, level chooser".
std::set<Screen> screensOf(const std::string& where) {
  std::set<Screen> screens;
  for (const std::string& raw : split(where, ", ")) {
    const std::string part = trimmed(raw);
    // Any part with "overlay" in it counts, so "won or lost overlay" and "pause overlay" both
    // become the one Overlay screen. The other names must match exactly, and an unknown one adds
    // no screen.
    if (part.find("overlay") != std::string::npos)
      screens.insert(Screen::Overlay);
    else if (part == "level chooser")
      screens.insert(Screen::Chooser);
    else if (part == "level")
      screens.insert(Screen::Level);
    else if (part == "main menu")
      screens.insert(Screen::MainMenu);
    else if (part == "settings")
      screens.insert(Screen::Settings);
    else if (part == "anywhere")
      screens.insert(Screen::Anywhere);
  }
  return screens;
}

// (screen, key) of every row of the README's key table.
std::set<std::pair<Screen, std::string>> readmeKeys(const std::string& text) {
  // The added newline lets a "## Keys" heading on the very first line match the search below.
  const std::string readme = "\n" + text;
  std::set<std::pair<Screen, std::string>> keys;
  const size_t start = readme.find("\n## Keys\n");
  if (start == std::string::npos) return keys;
  // Searching from start + 1 steps past the heading itself. With no later heading, end is npos and
  // substr runs to the end of the text.
  const size_t end = readme.find("\n## ", start + 1);
  std::istringstream lines(readme.substr(start, end - start));
  for (std::string line; std::getline(lines, line);) {
    const auto cells = split(line, "|");
    // A row of three columns splits into five cells, the outer two empty, so the key is cell 1 and
    // the place cell 2. The size test comes first because it guards those indexes; it also drops
    // prose and blank lines.
    if (cells.size() < 4 || trimmed(cells[1]) == "Key" || trimmed(cells[1]).rfind("---", 0) == 0) continue;
    for (Screen s : screensOf(cells[2]))
      for (const std::string& k : split(trimmed(cells[1]), ", ")) keys.insert({s, trimmed(k)});
  }
  return keys;
}

std::set<std::pair<Screen, std::string>> boundKeys() {
  std::set<std::pair<Screen, std::string>> keys;
  // Losing the focus is bound like a key but is not one to press, so it is left out of the
  // comparison.
  for (Screen s : app::keys::kScreens)
    for (const auto& b : app::keys::bindings(s))
      if (b.key != app::keys::kFocusLost) keys.insert({s, spelled(b.key, b.mod)});
  keys.insert({Screen::Anywhere, engine::kDebugViewKey});  // seen by the engine before any screen
  return keys;
}

std::string describe(const std::pair<Screen, std::string>& k) {
  return k.second + " on " + std::string(app::keys::screenName(k.first));
}

// The X row stands under the next heading and must not be read.
TEST(KeyTables, TheReadmeRowReaderTakesEveryKeyAndScreenOfARow) {
  const auto keys = readmeKeys(
      "## Keys\n\n| Key | Where | Does |\n|---|---|---|\n| Return, Space | won or lost overlay, level chooser | on |\n"
      "| Ctrl+Q | anywhere | quits |\n\n## Window\n| X | level | no |\n");
  const std::set<std::pair<Screen, std::string>> expected = {{Screen::Overlay, "Return"},
                                                             {Screen::Overlay, "Space"},
                                                             {Screen::Chooser, "Return"},
                                                             {Screen::Chooser, "Space"},
                                                             {Screen::Anywhere, "Ctrl+Q"}};
  EXPECT_EQ(keys, expected);
}

TEST(KeyTables, TheReadmesKeysAreTheBoundKeys) {
  const auto readme = readmeKeys(source_scan::readText(source_scan::root() / "README.md"));
  // With no rows read, the first loop below would pass without checking anything.
  ASSERT_FALSE(readme.empty()) << "no key table in README.md";
  const auto bound = boundKeys();
  for (const auto& k : readme) EXPECT_TRUE(bound.count(k)) << "the README gives " << describe(k) << ", not bound";
  for (const auto& k : bound) EXPECT_TRUE(readme.count(k)) << describe(k) << " is bound but not in the README";
}

}  // namespace
