// The generator's view of the level data, filled by the game's own reader
// (levels/reader), so a background is painted from exactly the numbers the
// bodies are built from, checked the same way.
#include "level_data.h"

#include <algorithm>
#include <stdexcept>

#include "levels/reader/catalogue.h"
#include "levels/reader/json_fields.h"
#include "levels/reader/level_data.h"
#include "levels/reader/level_file.h"
#include "levels/reader/outline_library.h"

namespace assetgen {

namespace {

// Pairs up a flat x, y list. Testing i + 1 rather than subtracting from the unsigned size keeps an
// empty list from wrapping round, and an odd last value is dropped: 1, 2, 3, 4, 5 gives (1, 2) and
// (3, 4).
std::vector<Pt> points(const std::vector<double>& flat) {
  std::vector<Pt> pts;
  for (std::size_t i = 0; i + 1 < flat.size(); i += 2) pts.push_back({flat[i], flat[i + 1]});
  return pts;
}

// These words are compared as plain strings elsewhere, "rect" in LevelObject::centre and "image"
// in the level painter, so a changed spelling here would silently stop those matches.
const char* type_name(levels::ObjectSpec::Type t) {
  switch (t) {
    case levels::ObjectSpec::Type::Image: return "image";
    case levels::ObjectSpec::Type::Rect: return "rect";
    case levels::ObjectSpec::Type::Circle: return "circle";
    case levels::ObjectSpec::Type::Anchor: return "anchor";
    case levels::ObjectSpec::Type::Group: break;
  }
  return "group";
}

BodyData body(const levels::BodySpec& b) {
  BodyData d;
  switch (b.type) {
    case levels::BodySpec::Type::Dynamic: d.type = "dynamic"; break;
    case levels::BodySpec::Type::Kinematic: d.type = "kinematic"; break;
    case levels::BodySpec::Type::Static: d.type = "static"; break;
  }
  switch (b.shape) {
    case levels::BodySpec::Shape::Rect: d.shape = "rect"; break;
    case levels::BodySpec::Shape::Circle: d.shape = "circle"; break;
    case levels::BodySpec::Shape::Outlines: d.shape = "outlines"; break;
  }
  d.outlines = b.outlines;
  d.radius = b.radius;
  return d;
}

LevelObject object(const levels::ObjectSpec& spec) {
  LevelObject o;
  o.type = type_name(spec.type);
  o.name = spec.name;
  o.group = spec.group;
  // Recorded before the default goes in, because afterwards an object that asked for "earth" and
  // one that named no art look the same.
  o.art_given = !spec.art.empty();
  o.art = o.art_given ? spec.art : "earth";
  o.file = spec.file;
  o.paint = spec.paint;
  o.size = {spec.width, spec.height};
  o.at = {spec.x, spec.y};
  // The given point is either the middle of the object or the middle of its bottom edge. For a 40
  // by 20 object at (100, 200) the top left is (80, 190) in the first case and (80, 180) in the
  // second. Rotation plays no part in it.
  const bool fromBottom = spec.ref == levels::ObjectSpec::Ref::BottomCenter;
  o.top_left = {spec.x - spec.width / 2, spec.y - (fromBottom ? spec.height : spec.height / 2)};
  o.rotation = spec.rotation;
  o.radius = spec.radius;
  if (spec.body) o.body = body(*spec.body);
  return o;
}

// "level<number>.json" -> the number; anything else -> 0.
int level_file_number(const std::string& name) {
  const std::string head = "level", tail = ".json";
  // The "<=" demands at least one character between head and tail, so "level.json" gives 0.
  if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
    return 0;
  }
  const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
  // At most three digits get through, so stoi can neither overflow nor meet a sign or a letter.
  // "level12.json" gives 12, and "level0.json" gives 0, which the caller takes as no level file.
  if (digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stoi(digits);
}

CatalogueRow row_of(const levels::CatalogueRow& r) {
  CatalogueRow row;
  row.level = r.level;
  row.shots = r.shots;
  row.reverse = r.reverse != 0;
  row.spawn = {r.spawn.x, r.spawn.y};
  row.arrow = {r.arrow.x, r.arrow.y};
  // Left empty when the catalogue places no gun picture; draw_level_scene then works out a place
  // for the gun itself.
  if (r.gun) row.gun = Pt{r.gun->x, r.gun->y};
  row.score = {r.score.x, r.score.y};
  row.shots_counter = {r.shotsCounter.x, r.shotsCounter.y};
  return row;
}

// The number comes from the caller, not from spec, since load_level_file may file a level under
// another one. Objects keep their order, which is also the order their images are painted in.
Level level_of(const levels::LevelData& spec, int number) {
  Level level;
  level.number = number;
  level.theme = spec.theme;
  for (const auto& o : spec.objects) level.objects.push_back(object(o));
  return level;
}

// The outlines and the catalogue below source.
GameData load_frames(const DataPaths& paths, const levels::OutlineLibrary& library,
                     std::vector<levels::CatalogueRow>& rows) {
  // Fills everything but the levels. The rows are also handed back in the reader's own form,
  // because readLevelFile takes them that way.
  GameData data;
  for (const auto& [name, flat] : library.all()) data.outlines[name] = points(flat);
  data.families = library.families();
  rows = levels::readCatalogue(paths.catalogue.string());
  for (const auto& r : rows) data.catalogue.push_back(row_of(r));
  return data;
}

}  // namespace

Pt LevelObject::centre() const {
  // For a rect standing on its bottom edge, at is not the middle, so it is worked out from the top
  // left: the 40 by 20 one at (100, 200) gives (100, 190). Other types return at as it was given.
  if (type == "rect") return {top_left.x + size.x / 2, top_left.y + size.y / 2};
  return at;
}

const CatalogueRow& GameData::row(int level) const {
  // A row that came with a single level file wins over the catalogue's. Otherwise rows are found
  // by position, level 1 being the first, so the catalogue has to list its levels in order from 1.
  // A number outside it throws.
  if (const auto it = frames.find(level); it != frames.end()) return it->second;
  if (level < 1 || level > static_cast<int>(catalogue.size())) {
    throw std::runtime_error("no catalogue row for level " + std::to_string(level));
  }
  return catalogue[static_cast<std::size_t>(level - 1)];
}

// Null when the level was not loaded. The pointer leads into levels, so it must not outlive this
// GameData.
const Level* GameData::level(int number) const {
  const auto it = levels.find(number);
  return it == levels.end() ? nullptr : &it->second;
}

// An unknown name throws from at() rather than adding an empty outline.
const std::vector<Pt>& GameData::outline(const std::string& name) const { return outlines.at(name); }

// The source tree and the game's data folder keep the same two things in different places. Both
// functions only join paths; a missing file shows up when it is read.
DataPaths source_tree(const std::filesystem::path& source) {
  return {source / "levels" / "data" / "catalogue.json", source / "rules" / "outlines"};
}

DataPaths game_data_folder(const std::filesystem::path& data) {
  return {data / "levels" / "catalogue.json", data / "outlines"};
}

GameData load_game_data(const std::filesystem::path& source) {
  namespace fs = std::filesystem;
  const DataPaths paths = source_tree(source);
  const auto library = levels::OutlineLibrary::load(paths.outlines.string());
  std::vector<levels::CatalogueRow> rows;
  GameData data = load_frames(paths, library, rows);
  for (const auto& e : fs::directory_iterator(source / "levels" / "data")) {
    const std::string file = e.path().filename().string();
    const int file_number = level_file_number(file);
    // Skips the catalogue, which lies in the same folder, and whatever else is not named as a
    // level. The folder's listing order does not matter, since levels are stored by number.
    if (file_number == 0) continue;
    const auto spec = levels::parseLevel(levels::readJsonFile(e.path().string()), file, library);
    if (spec.level != file_number)
      throw levels::DataError(e.path().string() + ": field \"level\": does not match the file name");
    if (spec.level < 1 || spec.level > data.level_count())
      throw levels::DataError(e.path().string() + ": field \"level\": must be a level of the catalogue, 1 to " +
                              std::to_string(data.level_count()));
    data.levels[spec.level] = level_of(spec, spec.level);
  }
  return data;
}

GameData load_level_file(const DataPaths& paths, const std::filesystem::path& path, int number) {
  const auto library = levels::OutlineLibrary::load(paths.outlines.string());
  std::vector<levels::CatalogueRow> rows;
  GameData data = load_frames(paths, library, rows);
  const levels::LevelFile file = levels::readLevelFile(path.string(), rows, library);
  // Zero means the file's own level number; another value files the level under that number
  // instead.
  if (number == 0) number = file.row.level;
  CatalogueRow row = row_of(file.row);
  // The row, the level and both keys must carry the same number, because painters look the row up
  // by level.number. Storing it in frames lets the file's own row stand in for the catalogue's.
  row.level = number;
  data.frames[number] = row;
  data.levels[number] = level_of(file.data, number);
  return data;
}

}  // namespace assetgen
