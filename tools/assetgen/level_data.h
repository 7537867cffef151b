// The level numbers the generator paints from: catalogue rows, level files
// and the outline library, read with the same meaning the game gives them.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"

namespace assetgen {

struct BodyData {
  std::string type = "static";
  std::string shape;                  // "rect", "circle", "outlines" or empty
  std::vector<std::string> outlines;  // resolved outline names (family expanded)
  double radius = 0;
};

struct LevelObject {
  std::string type;  // image, rect, circle, anchor, group
  std::string name;
  std::string group;
  std::string art = "earth";
  bool art_given = false;
  std::string file;
  nlohmann::json paint;  // images: {"kind": ..., parameters}; null: not given
  Pt size;
  Pt at;
  Pt top_left;
  double rotation = 0;  // degrees, clockwise on screen
  double radius = 0;
  std::optional<BodyData> body;

  Pt centre() const;
};

struct Level {
  int number = 0;
  std::string theme = "meadow";
  std::vector<LevelObject> objects;
};

struct CatalogueRow {
  int level = 0;
  int shots = 0;
  bool reverse = false;
  Pt spawn;
  Pt arrow;
  std::optional<Pt> gun;
  Pt score;
  Pt shots_counter;
};

struct GameData {
  std::vector<CatalogueRow> catalogue;  // index = level - 1
  std::map<int, CatalogueRow> frames;   // levels played in the frame their file gives
  std::map<int, Level> levels;          // only levels with a file
  std::map<std::string, std::vector<Pt>> outlines;
  std::map<std::string, std::vector<std::string>> families;  // stem -> outline names

  int level_count() const { return static_cast<int>(catalogue.size()); }
  // The level's frame from its file, else its catalogue row.
  const CatalogueRow& row(int level) const;
  const Level* level(int number) const;
  const std::vector<Pt>& outline(const std::string& name) const;
};

// Reads levels/data/catalogue.json, levels/data/level*.json and
// rules/outlines/*.json below source. Throws std::runtime_error naming the
// file on anything missing or malformed.
GameData load_game_data(const std::filesystem::path& source);
// Where a catalogue and an outline library are: below a source tree
// (levels/data/catalogue.json, rules/outlines) or in the game's data folder
// (levels/catalogue.json, outlines).
struct DataPaths {
  std::filesystem::path catalogue, outlines;
};
DataPaths source_tree(const std::filesystem::path& source);
DataPaths game_data_folder(const std::filesystem::path& data);
// The catalogue and the outlines, and the one level of the file at path
// (any file; its frame, when it gives one, stands for its row). Its number
// in levels is number when given, else the file's own.
GameData load_level_file(const DataPaths& paths, const std::filesystem::path& path, int number = 0);

}  // namespace assetgen
