/*
 * Pairs a checked level with the frame it is played in: the file's own frame wins, otherwise its
 * number picks a catalogue row. The overload without a catalogue gathers the game's rows in level
 * order and hands them to the other.
 */
#include "levels/reader/level_file.h"

#include <filesystem>

#include "levels/reader/json_fields.h"

namespace levels {

LevelFile readLevelFile(const std::string& path, const std::vector<CatalogueRow>& catalogue,
                        const OutlineLibrary& outlines) {
  const std::string name = std::filesystem::path(path).filename().string();
  LevelFile f{parseLevel(readJsonFile(path), name, outlines), {}};
  requireFigure(f.data, path);
  if (f.data.frame) {
    f.row = *f.data.frame;
  } else {
    const int count = static_cast<int>(catalogue.size());
    if (f.data.level > count)
      throw DataError(name + ": field \"frame\": level " + std::to_string(f.data.level) +
                      " is not in the catalogue (levels 1 to " + std::to_string(count) +
                      "), so its file must give its frame");
    // Rows start at level 1, so level 3 takes index 2.
    f.row = catalogue[static_cast<size_t>(f.data.level - 1)];
  }
  return f;
}

LevelFile readLevelFile(const std::string& path, const OutlineLibrary& outlines) {
  std::vector<CatalogueRow> rows;
  for (int n = 1; n <= levelCount(); ++n) rows.push_back(catalogueRow(n));
  return readLevelFile(path, rows, outlines);
}

}  // namespace levels
