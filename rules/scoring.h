// Changes to the score and the shots left: the counters show them and the
// event log records them. And the stars earned across the game.
#pragma once

namespace rules {

void addScore(int points);
void setShotsLeft(int shots);
int shotsLeft();
// The best stars of every finished level added up, and the most there are.
int starsEarned();
int starsPossible();

}  // namespace rules
