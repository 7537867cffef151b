// Where the game's data files (levels, catalogue, outlines) are at run time:
// the data/ folder in the assets folder, or beside it, once the game has said
// where its assets are; else data/ next to the binary, else the build tree's
// copy.
#pragma once

#include <string>

namespace levels {

// The game's assets folder, so that level data can be tried from a copy of
// it (and its data) without a rebuild.
void lookForDataNear(const std::string& assets);
std::string dataDir();
std::string dataPath(const std::string& relative);

}  // namespace levels
