// Reading level data fields with errors that name the file, the object and
// the field.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "levels/reader/catalogue.h"

namespace levels {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Fields {
 public:
  Fields(const nlohmann::json& object, std::string where) : j_(object), where_(std::move(where)) {}

  bool has(const char* key) const { return j_.contains(key); }
  [[noreturn]] void fail(const char* key, const std::string& why) const;
  double number(const char* key) const;
  double number(const char* key, double fallback) const;
  int whole(const char* key) const;
  std::string text(const char* key, const std::string& fallback = "") const;
  bool flag(const char* key, bool fallback) const;
  Point point(const char* key) const;
  std::optional<Point> optionalPoint(const char* key) const;
  const nlohmann::json& raw() const { return j_; }
  const std::string& where() const { return where_; }

 private:
  const nlohmann::json& j_;
  std::string where_;
};

// Parses a JSON file; throws DataError naming it when it is missing or bad.
nlohmann::json readJsonFile(const std::string& path);

}  // namespace levels
