#include "level_data.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace assetgen {

using nlohmann::json;

namespace {

json read_json(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot open");
  try {
    return json::parse(in);
  } catch (const json::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

Pt point(const json& j) {
  if (!j.is_array() || j.size() != 2) throw std::runtime_error("expected [x, y], got " + j.dump());
  return {j[0].get<double>(), j[1].get<double>()};
}

std::vector<std::string> family(const GameData& data, const std::string& stem) {
  if (const auto it = data.families.find(stem); it != data.families.end()) return it->second;
  std::vector<std::string> names;
  if (data.outlines.count(stem)) names.push_back(stem);
  for (int i = 2; data.outlines.count(stem + std::to_string(i)); ++i) names.push_back(stem + std::to_string(i));
  if (names.empty()) throw std::runtime_error("unknown outline family \"" + stem + "\"");
  return names;
}

BodyData parse_body(const json& j, const GameData& data) {
  BodyData b;
  b.type = j.value("type", "static");
  if (j.contains("outlines")) {
    for (const auto& name : j["outlines"]) {
      const auto s = name.get<std::string>();
      if (!data.outlines.count(s)) throw std::runtime_error("unknown outline \"" + s + "\"");
      b.outlines.push_back(s);
    }
  }
  if (j.contains("family")) {
    const auto more = family(data, j["family"].get<std::string>());
    b.outlines.insert(b.outlines.end(), more.begin(), more.end());
  }
  b.shape = j.value("shape", b.outlines.empty() ? "" : "outlines");
  b.radius = j.value("radius", 0.0);
  return b;
}

std::vector<Pt> parse_outline(const std::string& name, const json& flat) {
  if (!flat.is_array() || flat.size() < 6 || flat.size() % 2 != 0) {
    throw std::runtime_error("outline " + name + ": expected 3 or more x, y pairs");
  }
  std::vector<Pt> pts;
  for (std::size_t i = 0; i < flat.size(); i += 2) pts.push_back({flat[i].get<double>(), flat[i + 1].get<double>()});
  return pts;
}

// One entry of an outline file: a single flat outline, a family as a list
// of outlines (named stem, stem2, ...), or {"names": [...], "outlines": [...]}.
void parse_outline_entry(GameData& data, const std::string& stem, const json& v) {
  if (v.is_array() && (v.empty() || v[0].is_number())) {
    data.outlines[stem] = parse_outline(stem, v);
    return;
  }
  std::vector<std::string> names;
  const json& list = v.is_object() ? v.at("outlines") : v;
  if (!list.is_array()) throw std::runtime_error(stem + ": expected a list of outlines");
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string name = stem + (i == 0 ? "" : std::to_string(i + 1));
    if (v.is_object()) name = v.at("names").at(i).get<std::string>();
    data.outlines[name] = parse_outline(name, list[i]);
    names.push_back(name);
  }
  data.families[stem] = std::move(names);
}

LevelObject parse_object(const json& j, const GameData& data) {
  LevelObject o;
  o.type = j.at("type").get<std::string>();
  o.name = j.value("name", "");
  o.group = j.value("group", "");
  o.prop = j.value("prop", "");
  o.art_given = j.contains("art");
  o.art = j.value("art", "earth");
  o.file = j.value("file", "");
  if (j.contains("size")) o.size = point(j["size"]);
  if (j.contains("at")) o.at = point(j["at"]);
  if (j.contains("topLeft")) o.top_left = point(j["topLeft"]);
  o.rotation = j.value("rotation", 0.0);
  o.radius = j.value("radius", 0.0);
  if (j.contains("body") && !j["body"].is_null()) o.body = parse_body(j["body"], data);
  return o;
}

// "level12.json" -> 12; anything else -> 0.
int level_file_number(const std::string& name) {
  const std::string head = "level", tail = ".json";
  if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
    return 0;
  }
  const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
  if (digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stoi(digits);
}

}  // namespace

Pt LevelObject::centre() const {
  if (type == "rect") return {top_left.x + size.x / 2, top_left.y + size.y / 2};
  return at;
}

const CatalogueRow& GameData::row(int level) const {
  if (level < 1 || level > static_cast<int>(catalogue.size())) {
    throw std::runtime_error("no catalogue row for level " + std::to_string(level));
  }
  return catalogue[static_cast<std::size_t>(level - 1)];
}

const Level* GameData::level(int number) const {
  const auto it = levels.find(number);
  return it == levels.end() ? nullptr : &it->second;
}

const std::vector<Pt>& GameData::outline(const std::string& name) const { return outlines.at(name); }

GameData load_game_data(const std::filesystem::path& source) {
  namespace fs = std::filesystem;
  GameData data;

  const fs::path outline_dir = source / "rules" / "outlines";
  if (!fs::is_directory(outline_dir)) throw std::runtime_error(outline_dir.string() + ": missing");
  std::vector<fs::path> outline_files;
  for (const auto& e : fs::directory_iterator(outline_dir)) {
    if (e.path().extension() == ".json") outline_files.push_back(e.path());
  }
  std::sort(outline_files.begin(), outline_files.end());
  for (const auto& file : outline_files) {
    const json j = read_json(file);
    try {
      for (const auto& [stem, v] : j.items()) parse_outline_entry(data, stem, v);
    } catch (const std::exception& e) {
      throw std::runtime_error(file.string() + ": " + e.what());
    }
  }

  const fs::path catalogue = source / "levels" / "data" / "catalogue.json";
  const json rows = read_json(catalogue);
  try {
    for (const auto& r : rows) {
      CatalogueRow row;
      row.level = r.at("level").get<int>();
      row.shots = r.at("shots").get<int>();
      row.reverse = r.value("reverse", 0) != 0;
      row.spawn = point(r.at("spawn"));
      row.arrow = point(r.at("arrow"));
      if (r.contains("gun") && !r["gun"].is_null()) row.gun = point(r["gun"]);
      row.score = point(r.at("score"));
      row.shots_counter = point(r.at("shotsCounter"));
      if (row.level != static_cast<int>(data.catalogue.size()) + 1)
        throw std::runtime_error("rows out of order at level " + std::to_string(row.level));
      data.catalogue.push_back(row);
    }
    if (data.catalogue.size() != kLevelCount)
      throw std::runtime_error("expected " + std::to_string(kLevelCount) + " rows");
  } catch (const std::exception& e) {
    throw std::runtime_error(catalogue.string() + ": " + e.what());
  }

  for (const auto& e : fs::directory_iterator(source / "levels" / "data")) {
    const int file_number = level_file_number(e.path().filename().string());
    if (file_number == 0) continue;
    const json j = read_json(e.path());
    try {
      Level level;
      level.number = j.at("level").get<int>();
      if (level.number != file_number) throw std::runtime_error("\"level\" does not match the file name");
      if (level.number < 1 || level.number > kLevelCount) throw std::runtime_error("level number out of range");
      level.theme = j.value("theme", "meadow");
      for (const auto& o : j.at("objects")) level.objects.push_back(parse_object(o, data));
      data.levels[level.number] = std::move(level);
    } catch (const std::exception& ex) {
      throw std::runtime_error(e.path().string() + ": " + ex.what());
    }
  }
  return data;
}

}  // namespace assetgen
