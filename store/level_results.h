// The best result of every finished level: its stars and its score, each the
// best of all its wins, kept in the file "results" in the documents
// directory (key=value lines, "level7Stars=3", "level7Score=25000"), saved
// the way the settings are, so a save cut short leaves the old file.
#pragma once

#include <optional>

namespace engine {
class Engine;
}

namespace results {

struct LevelResult {
  int stars = 0;  // 1 to 3
  int score = 0;
};

// The stars a win earns, from the shots left at the win: three with at
// least half of the level's shots left over, one when won with the last
// shot, two otherwise.
int starsFor(int shotsLeft, int shotsAllowed);

// The level's best result so far; nothing for a level never won.
std::optional<LevelResult> best(engine::Engine& eng, int level);
// Adds a win: the stars and the score each kept if better than the stored
// ones; the file is written only when something improved.
void recordWin(engine::Engine& eng, int level, LevelResult result);

}  // namespace results
