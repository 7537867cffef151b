/*
 * Keeps a level's best stars and score in a property store. best and recordWin each open their own
 * store from the file, so no result is held in memory between calls. recordWin sets a key's rising
 * rule before the save, which uses it to merge with what the file then holds.
 */
#include "store/level_results.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "store/property.h"

namespace results {

namespace {
constexpr const char* kFileName = "results";

property::Store open(engine::Engine& eng) {
  property::Store store(eng.documentPath(kFileName), eng.log());
  // No file before the first win is no failure.
  std::error_code ec;
  if (std::filesystem::exists(store.path(), ec)) store.GetFromFile();
  return store;
}

std::string starsKey(int level) { return "level" + std::to_string(level) + "Stars"; }
std::string scoreKey(int level) { return "level" + std::to_string(level) + "Score"; }

// A stored whole number in the range, or nothing.
std::optional<int> stored(property::Store& store, const std::string& key, int low, int high) {
  auto it = store.properties().find(key);
  if (it == store.properties().end()) return std::nullopt;
  auto n = it->second.asNumber();
  // The range is checked before the cast, so the number fits an int; "2.5" or "abc" reads as
  // nothing.
  if (!n || *n != std::floor(*n) || *n < low || *n > high) return std::nullopt;
  return static_cast<int>(*n);
}
}  // namespace

int starsFor(int shotsLeft, int shotsAllowed) {
  if (shotsLeft <= 0) return 1;
  // Doubling avoids a rounded half: of 5 shots, 3 left earn 3 stars (6 >= 5), 2 left earn 2.
  return 2 * shotsLeft >= shotsAllowed ? 3 : 2;
}

std::optional<LevelResult> best(engine::Engine& eng, int level) {
  property::Store store = open(eng);
  auto stars = stored(store, starsKey(level), 1, 3);
  if (!stars) return std::nullopt;
  return LevelResult{*stars, stored(store, scoreKey(level), 0, 1 << 30).value_or(0)};
}

void recordWin(engine::Engine& eng, int level, LevelResult result) {
  property::Store store = open(eng);
  bool better = false;
  auto keep = [&](const std::string& key, int value, int high) {
    // Another game on the same folder may have won better meanwhile.
    store.keepRising(key, 0, high);
    auto old = stored(store, key, 0, high);
    if (old && *old >= value) return;
    store.setProperty(key, value);
    better = true;
  };
  // Stars and score are judged apart: after 3 stars with 20000, a win of 2 stars with 25000 leaves
  // 3 and 25000.
  keep(starsKey(level), result.stars, 3);
  keep(scoreKey(level), result.score, 1 << 30);
  if (better) store.SaveToFile();
}

}  // namespace results
