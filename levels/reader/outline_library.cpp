/*
 * Loads named polygons from a folder of JSON files into two maps, one from outline name to
 * coordinates and one from family stem to its names in order. get builds the shared library once
 * through load, which passes the entries of the sorted files to addFamily. Names are shared across
 * all files, so a repeated outline or stem is an error wherever it stands.
 */
#include "levels/reader/outline_library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/geometry/outline_check.h"
#include "levels/reader/data_files.h"
#include "levels/reader/json_fields.h"

namespace levels {

namespace fs = std::filesystem;

namespace {
// Limits x and y separately, in both directions: -1000 and 1000 still pass.
constexpr double kMaxOutlineReach = 1000;  // px
}  // namespace

const OutlineLibrary& OutlineLibrary::get() {
  // Initialised once, even with several threads calling. If load throws, the next call tries
  // again.
  static const OutlineLibrary library = load(dataPath("outlines"));
  return library;
}

OutlineLibrary OutlineLibrary::load(const std::string& folder) {
  OutlineLibrary lib;
  std::vector<fs::path> files;
  std::error_code ec;
  // A folder that can't be opened sets ec and gives an empty loop, so the error is reported after
  // it.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) throw std::runtime_error("cannot read the outline folder " + folder + ": " + ec.message());
  // Directory order is unspecified; sorting makes the first fault reported the same on every
  // system.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    const nlohmann::json doc = readJsonFile(path.string());
    if (!doc.is_object()) throw std::runtime_error(path.string() + ": must hold one object of outlines");
    for (auto it = doc.begin(); it != doc.end(); ++it) lib.addFamily(path.string(), it.key(), it.value());
  }
  return lib;
}

const Outline& OutlineLibrary::outline(const std::string& name) const {
  auto it = outlines_.find(name);
  if (it == outlines_.end()) throw std::out_of_range("no outline named \"" + name + "\"");
  return it->second;
}

const std::vector<std::string>& OutlineLibrary::family(const std::string& stem) const {
  auto it = families_.find(stem);
  if (it == families_.end()) throw std::out_of_range("no outline family named \"" + stem + "\"");
  return it->second;
}

// Stores outlines as it goes, so a throw can leave part of a family behind; load then discards the
// whole library.
void OutlineLibrary::addFamily(const std::string& file, const std::string& stem, const nlohmann::json& value) {
  const std::string where = file + ": family \"" + stem + "\"";
  if (families_.count(stem)) throw std::runtime_error(where + " is defined twice");
  if (value.is_object())
    for (auto it = value.begin(); it != value.end(); ++it)
      if (it.key() != "names" && it.key() != "outlines")
        throw std::runtime_error(where + ": field \"" + it.key() + "\" is unknown here (known: names, outlines)");
  // A missing list becomes null and fails the array test. The reference keeps the temporary alive.
  const nlohmann::json& list = value.is_object() ? value.value("outlines", nlohmann::json()) : value;
  if (!list.is_array() || list.empty()) throw std::runtime_error(where + " must list its outlines");
  std::vector<std::string> names;
  if (value.is_object()) {
    const auto& given = value.value("names", nlohmann::json());
    // Equal lengths let names[i] belong to list[i] below.
    if (!given.is_array() || given.size() != list.size())
      throw std::runtime_error(where + " must name each of its outlines");
    for (const auto& n : given) {
      if (!n.is_string()) throw std::runtime_error(where + " has a name that is not a text");
      names.push_back(n.get<std::string>());
    }
  } else {
    // A stem "rock" with two outlines takes "rock" and "rock2", so a separate family "rock2" in
    // this form would clash.
    for (size_t i = 0; i < list.size(); ++i) names.push_back(i == 0 ? stem : stem + std::to_string(i + 1));
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = file + ": outline \"" + names[i] + "\"";
    // Also catches a name repeated within one family, as earlier outlines are already stored.
    if (outlines_.count(names[i])) throw std::runtime_error(at + " is defined twice");
    Outline o;
    if (!list[i].is_array()) throw std::runtime_error(at + " must be a list of numbers");
    for (const auto& v : list[i]) {
      if (!v.is_number()) throw std::runtime_error(at + " must be a list of numbers");
      // Box2D works in floats: far-out vertices lose the outline's shape.
      if (!(std::abs(v.get<double>()) <= kMaxOutlineReach))
        throw std::runtime_error(at + " has a coordinate beyond " + std::to_string(int(kMaxOutlineReach)) +
                                 " px from its centre");
      o.push_back(v.get<double>());
    }
    std::string problem = engine::validateOutline(o);
    // An empty answer means the outline is valid; otherwise the text completes the error.
    if (!problem.empty()) throw std::runtime_error(at + " " + problem);
    outlines_.emplace(names[i], std::move(o));
  }
  // Comes last because the move empties names, which the loop still needs.
  families_.emplace(stem, std::move(names));
}

}  // namespace levels
