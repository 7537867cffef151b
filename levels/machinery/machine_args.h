// The parameters of one machinery entry, read by the machine's own reader
// when the level loads. A fault throws DataError naming the file, the
// machine and the field; so does a field that no reader asked for.
#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "levels/reader/json_fields.h"
#include "levels/reader/level_data.h"

namespace levels {

class MachineArgs {
 public:
  MachineArgs(const MachinerySpec& spec, const LevelData& level);

  bool has(const char* key) const { return fields_.has(key); }
  [[noreturn]] void fail(const char* key, const std::string& why) const { fields_.fail(key, why); }
  double number(const char* key) const;
  double number(const char* key, double fallback) const;
  // A number above 0.
  double positive(const char* key) const;
  double positive(const char* key, double fallback) const;
  Point point(const char* key) const;
  // A list of at least `least` numbers.
  std::vector<double> numbers(const char* key, size_t least) const;
  // One of the options; the fallback when the field is absent (none: required).
  std::string choice(const char* key, std::initializer_list<const char*> options, const char* fallback = nullptr) const;
  // The id of an object of the level; with needsBody, one that has a body
  // of that type ("" for any type).
  std::string object(const char* key, bool needsBody = false, const char* bodyType = "") const;

  // A true or false; the fallback when the field is absent.
  bool flag(const char* key, bool fallback) const;
  // A list of ids of objects with bodies (empty when the field is absent).
  std::vector<std::string> objects(const char* key) const;
  // A tag of the level's objects; a level may carry none of it (a piece
  // taken out while trying the level out).
  std::string tag(const char* key) const;

  // Throws for a field no reader asked for (a misspelt one, say).
  void checkAllRead() const;

 private:
  const nlohmann::json& entry_;
  Fields fields_;
  const LevelData& level_;
  mutable std::set<std::string> read_{"kind"};
};

}  // namespace levels
