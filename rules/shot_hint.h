// The hint: while a level is as it was at its start (no shot fired since it
// was entered or restarted), it shows the first shot of the level's stored
// winning line as a ghost arrow with its reading, for the player to copy; a
// win the hint was shown in earns two stars at most. Asked for later, it
// says that it only helps from a fresh start instead of guessing.
#pragma once

namespace rules {

class LevelContext;

// The H key in play, and the HINT button of the pause overlay.
void showShotHint(LevelContext& level);
// The shot it was shown for is fired: the ghost goes.
void clearShotHint(LevelContext& level);

}  // namespace rules
