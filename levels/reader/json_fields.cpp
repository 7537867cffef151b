#include "levels/reader/json_fields.h"

#include <cmath>
#include <fstream>

namespace levels {

void Fields::fail(const char* key, const std::string& why) const {
  throw DataError(where_ + ": field \"" + key + "\": " + why);
}

double Fields::number(const char* key) const {
  if (!j_.contains(key)) fail(key, "is missing");
  const auto& v = j_.at(key);
  if (!v.is_number() || !std::isfinite(v.get<double>())) fail(key, "must be a number");
  return v.get<double>();
}

double Fields::number(const char* key, double fallback) const { return j_.contains(key) ? number(key) : fallback; }

int Fields::whole(const char* key) const {
  double v = number(key);
  if (v != std::floor(v)) fail(key, "must be a whole number");
  return static_cast<int>(v);
}

std::string Fields::text(const char* key, const std::string& fallback) const {
  if (!j_.contains(key)) return fallback;
  if (!j_.at(key).is_string()) fail(key, "must be a text");
  return j_.at(key).get<std::string>();
}

bool Fields::flag(const char* key, bool fallback) const {
  if (!j_.contains(key)) return fallback;
  if (!j_.at(key).is_boolean()) fail(key, "must be true or false");
  return j_.at(key).get<bool>();
}

Point Fields::point(const char* key) const {
  if (!j_.contains(key)) fail(key, "is missing");
  const auto& v = j_.at(key);
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) fail(key, "must be two numbers");
  return Point{v[0].get<double>(), v[1].get<double>()};
}

std::optional<Point> Fields::optionalPoint(const char* key) const {
  if (!j_.contains(key) || j_.at(key).is_null()) return std::nullopt;
  return point(key);
}

nlohmann::json readJsonFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw DataError(path + ": cannot be read");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw DataError(path + ": not valid JSON: " + e.what());
  }
}

}  // namespace levels
