// Changes to the score and the shots left: the counters show them and the
// event log records them. And the stars earned across the game.
#pragma once

namespace engine {
class Engine;
}

namespace rules {

class LevelContext;

void addScore(LevelContext& level, int points);
void setShotsLeft(LevelContext& level, int shots);
int shotsLeft(LevelContext& level);
// The best stars of every level of the catalogue added up, and the most
// there are, for a catalogue of levelCount levels.
int starsEarned(engine::Engine& eng, int levelCount);
int starsPossible(int levelCount);

}  // namespace rules
