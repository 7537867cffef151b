// Reading level data fields with errors that name the file, the object and
// the field.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "levels/reader/catalogue.h"

namespace levels {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The numbers a field may hold, both ends included. Every number that
// reaches the physics world has one, so that Box2D is never handed a size,
// a place or a mass outside what it computes safely.
struct Range {
  double low, high;
};

class Fields {
 public:
  Fields(const nlohmann::json& object, std::string where) : j_(object), where_(std::move(where)) {}

  bool has(const char* key) const { return j_.contains(key); }
  [[noreturn]] void fail(const char* key, const std::string& why) const;
  double number(const char* key) const;
  double number(const char* key, double fallback) const;
  // A number within the range; the error names the range.
  double number(const char* key, Range range) const;
  double number(const char* key, double fallback, Range range) const;
  int whole(const char* key, Range range) const;
  std::string text(const char* key, const std::string& fallback = "") const;
  bool flag(const char* key, bool fallback) const;
  Point point(const char* key) const;
  // Two numbers, each within the range.
  Point point(const char* key, Range range) const;
  std::optional<Point> optionalPoint(const char* key, Range range) const;
  const nlohmann::json& raw() const { return j_; }
  const std::string& where() const { return where_; }

  // Fields the caller reads from raw() itself.
  void allow(std::initializer_list<const char*> keys) const { read_.insert(keys.begin(), keys.end()); }
  // Throws for a field that nothing read or allowed: a misspelt name is an
  // error, not a value silently left at its default.
  void refuseUnknown() const;

 private:
  const nlohmann::json& j_;
  std::string where_;
  mutable std::set<std::string> read_;
};

// How deep arrays and objects may nest in a data file; no file of the game
// comes near it, and the reader's copies recurse that deep.
inline constexpr int kMaxNesting = 32;
// How large a data file may be, and how many objects and lists it may
// hold in all: the largest file of the game is under 7 KB with a few
// hundred, and a file far beyond is refused before it is parsed.
inline constexpr size_t kMaxDataFileBytes = 1024 * 1024;
inline constexpr size_t kMaxContainers = 50000;

// Parses a JSON file; throws DataError naming it when it is missing, a
// folder, no regular file (a FIFO, a device), larger than
// kMaxDataFileBytes, bad, nested deeper than kMaxNesting or holding more
// than kMaxContainers objects and lists.
nlohmann::json readJsonFile(const std::string& path);
// The same for text already read; `where` names it in errors.
nlohmann::json parseJsonText(const std::string& text, const std::string& where);

}  // namespace levels
