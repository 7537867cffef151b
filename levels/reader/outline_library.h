// The library of named body outlines: convex polygons of 3 to 8 vertices,
// clockwise on screen, in pixels around the centre (or anchor point) of the
// object that carries the body. Outlines come in families that always form
// one body whole: a stem's family is named stem, stem2, stem3 ..., except the
// two standard figure sets, named by figure part. Read once from the outline
// data files and checked as it loads; it never changes afterwards.
//
// Data files map a family's stem to its outlines in order, or to
// {"names": [...], "outlines": [...]} for a family named part by part.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace levels {

using Outline = std::vector<double>;  // x1, y1, x2, y2, ...

class OutlineLibrary {
 public:
  // The library of the running game, loaded on first use.
  static const OutlineLibrary& get();
  // Loads every "*.json" file of a folder; throws std::runtime_error naming
  // the file and the outline of the first fault.
  static OutlineLibrary load(const std::string& folder);

  bool has(const std::string& name) const { return outlines_.count(name) != 0; }
  // Throws std::out_of_range for an unknown name.
  const Outline& outline(const std::string& name) const;
  bool hasFamily(const std::string& stem) const { return families_.count(stem) != 0; }
  // The outline names of a family in order; throws std::out_of_range.
  const std::vector<std::string>& family(const std::string& stem) const;
  size_t size() const { return outlines_.size(); }
  const std::map<std::string, Outline>& all() const { return outlines_; }
  const std::map<std::string, std::vector<std::string>>& families() const { return families_; }

 private:
  void addFamily(const std::string& where, const std::string& stem, const nlohmann::json& value);
  std::map<std::string, Outline> outlines_;
  std::map<std::string, std::vector<std::string>> families_;
};

}  // namespace levels
