/*
 * Turns JSON values into checked C++ values, and faults into DataErrors that say where they are.
 * Fields keeps a reference to its object, which must outlive it, and notes the keys it is asked
 * for, so refuseUnknown has to come after the reads. File text goes from readJsonFile to
 * parseJsonText, which checks its size and nesting before the parser builds anything.
 */
#include "levels/reader/json_fields.h"

#include <cerrno>
#include <cmath>
#include <sstream>

#include "engine/regular_file.h"

namespace levels {

namespace {
// As a level author writes it: 1000000, not 1e+06.
std::string shortest(double v) {
  // The bound keeps the cast within long long. Other values get the stream's six significant
  // digits.
  if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string rangeText(Range r) { return "from " + shortest(r.low) + " to " + shortest(r.high); }

bool within(double v, Range r) { return v >= r.low && v <= r.high; }
}  // namespace

void Fields::fail(const char* key, const std::string& why) const {
  throw DataError(where_ + ": field \"" + key + "\": " + why);
}

double Fields::number(const char* key) const {
  read_.insert(key);
  if (!j_.contains(key)) fail(key, "is missing");
  const auto& v = j_.at(key);
  if (!v.is_number() || !std::isfinite(v.get<double>())) fail(key, "must be a number");
  return v.get<double>();
}

double Fields::number(const char* key, double fallback) const {
  // Noted even when absent, so that the list of known fields in an error also offers the optional
  // ones.
  read_.insert(key);
  return j_.contains(key) ? number(key) : fallback;
}

double Fields::number(const char* key, Range range) const {
  const double v = number(key);
  if (!within(v, range)) fail(key, "must be " + rangeText(range));
  return v;
}

double Fields::number(const char* key, double fallback, Range range) const {
  read_.insert(key);
  return j_.contains(key) ? number(key, range) : fallback;
}

int Fields::whole(const char* key, Range range) const {
  const double v = number(key);
  // 3.0 passes and becomes 3, 2.5 does not. The range is tested before the cast, so its ends must
  // fit an int.
  if (v != std::floor(v) || !within(v, range)) fail(key, "must be a whole number " + rangeText(range));
  return static_cast<int>(v);
}

std::string Fields::text(const char* key, const std::string& fallback) const {
  read_.insert(key);
  if (!j_.contains(key)) return fallback;
  if (!j_.at(key).is_string()) fail(key, "must be a text");
  return j_.at(key).get<std::string>();
}

bool Fields::flag(const char* key, bool fallback) const {
  read_.insert(key);
  if (!j_.contains(key)) return fallback;
  if (!j_.at(key).is_boolean()) fail(key, "must be true or false");
  return j_.at(key).get<bool>();
}

Point Fields::point(const char* key) const {
  read_.insert(key);
  if (!j_.contains(key)) fail(key, "is missing");
  const auto& v = j_.at(key);
  // The size is tested before the indexing, because reading past the end of a const JSON array is
  // undefined.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || !std::isfinite(v[0].get<double>()) ||
      !std::isfinite(v[1].get<double>()))
    fail(key, "must be two numbers");
  return Point{v[0].get<double>(), v[1].get<double>()};
}

Point Fields::point(const char* key, Range range) const {
  const Point p = point(key);
  if (!within(p.x, range) || !within(p.y, range)) fail(key, "must be two numbers, each " + rangeText(range));
  return p;
}

std::optional<Point> Fields::optionalPoint(const char* key, Range range) const {
  read_.insert(key);
  // A null counts as left out here, though the plain point read refuses it.
  if (!j_.contains(key) || j_.at(key).is_null()) return std::nullopt;
  return point(key, range);
}

void Fields::refuseUnknown() const {
  if (!j_.is_object()) return;
  for (auto it = j_.begin(); it != j_.end(); ++it) {
    if (read_.count(it.key())) continue;
    std::string known;
    // The set gives the keys in alphabetical order, and only those read or allowed so far.
    for (const auto& k : read_) known += (known.empty() ? "" : ", ") + k;
    throw DataError(where_ + ": field \"" + it.key() + "\": is unknown here (known: " + known + ")");
  }
}

namespace {
// One pass over the text before it is parsed, in linear time: the parser
// with a callback at every value is quadratic on a long list, and a deep
// file must be refused before any copy of it recurses.
void checkShape(const std::string& text, const std::string& where) {
  // Repeats the limit given to the file read, for text handed straight to parseJsonText.
  if (text.size() > kMaxDataFileBytes)
    throw DataError(where + ": is larger than " + std::to_string(kMaxDataFileBytes) + " bytes");
  int depth = 0;
  size_t containers = 0;
  bool inText = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inText) {
      // A backslash takes the next character with it, so the inner quote in "a\"[" does not end
      // the text and the bracket is not counted.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inText = false;
      }
    } else if (c == '"') {
      inText = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxNesting)
        throw DataError(where + ": nested deeper than " + std::to_string(kMaxNesting) + " levels");
      // Closing brackets do not lower this count: a list of ten empty lists makes 11 containers
      // but is only 2 deep.
      if (++containers > kMaxContainers)
        throw DataError(where + ": holds more than " + std::to_string(kMaxContainers) + " objects and lists");
    } else if (c == '}' || c == ']') {
      // Unmatched closers may take this below zero; the parser then rejects the text.
      --depth;
    }
  }
}
}  // namespace

nlohmann::json parseJsonText(const std::string& text, const std::string& where) {
  checkShape(text, where);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw DataError(where + ": not valid JSON: " + e.what());
  }
}

nlohmann::json readJsonFile(const std::string& path) {
  auto file = engine::readRegularFile(path, kMaxDataFileBytes);
  if (file.error == EISDIR) throw DataError(path + ": is a folder, not a file");
  if (!file.text) throw DataError(path + ": cannot be read: " + file.why);
  return parseJsonText(*file.text, path);
}

}  // namespace levels
