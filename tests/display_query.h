// Finding nodes in the display tree of a state dump.
#pragma once

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace display_query {

using nlohmann::ordered_json;
using NodeTest = std::function<bool(const ordered_json&)>;

// Every node, depth first in drawing order, that passes the test.
inline void collect(const ordered_json& n, const NodeTest& pred, std::vector<const ordered_json*>& out) {
  if (pred(n)) out.push_back(&n);
  if (n.contains("children"))
    for (const auto& c : n["children"]) collect(c, pred, out);
}

// The first such node, or null.
inline const ordered_json* findNode(const ordered_json& n, const NodeTest& pred) {
  if (pred(n)) return &n;
  if (n.contains("children"))
    for (const auto& c : n["children"])
      if (const auto* hit = findNode(c, pred)) return hit;
  return nullptr;
}

inline const ordered_json* named(const ordered_json& dump, const std::string& tag) {
  return findNode(dump["display"], [&](const ordered_json& n) { return n["name"] == tag; });
}

inline const ordered_json* withImage(const ordered_json& dump, const std::string& image) {
  return findNode(dump["display"], [&](const ordered_json& n) { return n.value("image", "") == image; });
}

inline const ordered_json* withId(const ordered_json& dump, const std::string& id) {
  return findNode(dump["display"], [&](const ordered_json& n) { return n.value("id", "") == id; });
}

// The counter group among a level group's children whose first digit image
// starts with the prefix: the score's with "o", the shots' with "y".
inline const ordered_json* counterGroup(const ordered_json& level, const std::string& prefix) {
  for (const auto& c : level["children"]) {
    if (c["type"] != "group" || c["children"].empty()) continue;
    const auto& digits = c["children"][0];
    if (digits["type"] == "group" && !digits["children"].empty() &&
        digits["children"][0].value("image", "").rfind(prefix, 0) == 0)
      return &c;
  }
  return nullptr;
}

// The speed of a node's body in px/s.
inline double speedOf(const ordered_json& node) {
  return std::hypot(node["body"]["vx"].get<double>(), node["body"]["vy"].get<double>());
}

}  // namespace display_query
