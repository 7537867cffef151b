// Changes to the score and the shots left: the counters show them and the
// event log records them.
#pragma once

namespace rules {

void addScore(int points);
void setShotsLeft(int shots);
int shotsLeft();

}  // namespace rules
