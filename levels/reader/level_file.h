// A level read from any file, not only the game's own: its data and the
// frame it is played in, from the file's "frame" or, without one, from the
// catalogue row of its number.
#pragma once

#include <string>

#include "levels/reader/catalogue.h"
#include "levels/reader/level_data.h"

namespace levels {

struct LevelFile {
  LevelData data;
  CatalogueRow row;  // the frame it is played in; row.level is the file's number
};

// Reads and checks the level file at path (outline names against the game's
// outline library). A file without a frame must be a level of the
// catalogue. Throws DataError naming the file and the field of a fault.
LevelFile readLevelFile(const std::string& path, const OutlineLibrary& outlines = OutlineLibrary::get());
// The same, with the catalogue given (the solver and the generator read a
// source tree, not the game's data folder).
LevelFile readLevelFile(const std::string& path, const std::vector<CatalogueRow>& catalogue,
                        const OutlineLibrary& outlines);

}  // namespace levels
