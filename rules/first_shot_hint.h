// The first-time hint of a level that asks for it: a fingertip presses by
// the gun and drags up and away from it, over and over, until the player
// fires. Once a shot has been fired under it, it never shows again (kept in
// the file "hints" in the documents directory).
#pragma once

namespace rules {

class LevelContext;

inline constexpr const char* kHintsFile = "hints";
// The key set to 1 by the first shot fired under the hint.
inline constexpr const char* kFirstShotFired = "firstShotFired";

// At the level's entry: starts the hint for a player who has never fired.
void offerFirstShotHint(LevelContext& level);
// A shot has left the gun: the hint goes, for good.
void firstShotFired(LevelContext& level);

}  // namespace rules
