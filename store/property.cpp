#include "store/property.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/browser_saves.h"
#include "engine/engine.h"
#include "engine/regular_file.h"
#include "store/number_text.h"

namespace property {

namespace {

constexpr const char* kFileName = "defaults";

std::string_view trimmed(std::string_view s) {
  constexpr const char* kBlanks = " \t\n\v\f\r";
  auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::optional<double> parseNumber(std::string_view s) {
  s = trimmed(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // from_chars takes a sign of its own; a second one is no number.
  if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
  const char* end = s.data() + s.size();
  double value = 0;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    uint64_t whole = 0;
    auto [ptr, ec] = std::from_chars(s.data() + 2, end, whole, 16);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    value = static_cast<double>(whole);
  } else {
    auto decimal = parseDecimal(s);
    if (!decimal) return std::nullopt;
    value = *decimal;
  }
  return negative ? -value : value;
}

// Every "=" ends a field; a line of one character is one field.
std::vector<std::string> splitFields(const std::string& line) {
  if (line.size() == 1) return {line};
  std::vector<std::string> fields;
  size_t begin = 0;
  for (size_t eq = line.find('='); eq != std::string::npos; eq = line.find('=', begin)) {
    fields.push_back(line.substr(begin, eq - begin));
    begin = eq + 1;
  }
  fields.push_back(line.substr(begin));
  return fields;
}

// Applies a file's lines to the table in order: a line's second field
// stored under its first, a line without one removing the key.
void applyLines(const std::string& content, std::map<std::string, Value>& table) {
  size_t begin = 0;
  while (begin < content.size()) {
    size_t end = content.find('\n', begin);
    if (end == std::string::npos) end = content.size();
    auto fields = splitFields(content.substr(begin, end - begin));
    if (fields.size() > 1) {
      table.insert_or_assign(fields[0], Value(fields[1]));
    } else {
      table.erase(fields[0]);
    }
    begin = end + 1;
  }
}

std::string fileText(const std::map<std::string, Value>& table) {
  std::string text;
  for (const auto& [key, value] : table) text += key + "=" + value.text() + "\n";
  return text;
}

}  // namespace

std::optional<double> Value::asNumber() const {
  if (const double* number = std::get_if<double>(&v_)) return *number;
  return parseNumber(std::get<std::string>(v_));
}

std::string Value::text() const {
  if (const std::string* text = std::get_if<std::string>(&v_)) return *text;
  return shortestDecimal(std::get<double>(v_));
}

void Store::setProperty(const std::string& key, std::optional<Value> value) {
  if (value) {
    table_.insert_or_assign(key, std::move(*value));
    changes_[key] = Change::Set;
  } else {
    table_.erase(key);
    changes_[key] = Change::Removed;
  }
}

Value Store::getProperty(const std::string& key, Value fallback) {
  auto [it, stored] = table_.try_emplace(key, std::move(fallback));
  if (stored) changes_.try_emplace(key, Change::Defaulted);
  return it->second;
}

bool Store::SaveToFile() {
  const auto cause = save();
  if (cause) {
    engine::console("Error occurred");
    engine::console("warning: cannot save " + path_ + ": " + *cause);
  }
  log_->write("save", {{"ok", !cause}, {"file", std::filesystem::path(path_).filename().string()}});
  return !cause;
}

std::optional<std::string> Store::save() {
  // A store that could not read its file must not write the table over
  // what it holds: the player's progress and settings would be lost.
  if (unreadFile_) return "the file could not be read, so it is kept as it is";
  engine::FolderLock lock(engine::folderOf(path_));
  auto onDisk = engine::readRegularFile(path_, kMaxFileBytes);
  if (!onDisk.text && onDisk.error != ENOENT) return "it cannot be read back: " + onDisk.why;
  std::map<std::string, Value> now;
  applyLines(onDisk.text.value_or(""), now);
  auto merged = mergedWith(std::move(now));
  if (auto cause = engine::replaceFileLocked(path_, fileText(merged), lock)) return cause;
  engine::keepSaves();
  table_ = std::move(merged);
  changes_.clear();
  return std::nullopt;
}

std::map<std::string, Value> Store::mergedWith(const std::map<std::string, Value>& onDisk) const {
  std::map<std::string, Value> merged = table_;
  for (const auto& [key, theirs] : onDisk) {
    auto change = changes_.find(key);
    auto mine = table_.find(key);
    if (change == changes_.end() || change->second == Change::Defaulted ||
        (change->second == Change::Set && fileValueWins(key, mine->second, theirs)))
      merged.insert_or_assign(key, theirs);
  }
  return merged;
}

bool Store::fileValueWins(const std::string& key, const Value& mine, const Value& theirs) const {
  auto rule = rising_.find(key);
  if (rule == rising_.end()) return false;
  const auto [low, high] = rule->second;
  const auto file = theirs.asNumber(), own = mine.asNumber();
  if (!file || *file != std::floor(*file) || *file < low || *file > high) return false;
  return !own || *file > *own;
}

void Store::GetFromFile() { load(false); }

void Store::load(bool quietWhenMissing) {
  auto file = engine::readRegularFile(path_, kMaxFileBytes);
  if (!file.text) {
    // Only a file that is not there is nothing to lose; one that is there
    // but will not open still holds the player's values.
    const bool missing = file.error == ENOENT;
    if (!missing) unreadFile_ = true;
    if (!missing || !quietWhenMissing) engine::console("err " + path_ + ": " + file.why);
    return;
  }
  applyLines(*file.text, table_);
}

int Store::levelCount() const {
  auto rule = rising_.find(kLastLevel);
  return rule == rising_.end() ? std::numeric_limits<int>::max() : static_cast<int>(rule->second.second);
}

Store init(engine::Engine& eng, int levelCount) {
  Store store(eng.documentPath(kFileName), eng.log());
  store.keepRising(kLastLevel, 1, levelCount);
  // No file yet (the first start) is no failure: nothing is printed. A file
  // that is there but cannot be read is reported, and never saved over.
  store.load(true);
  return store;
}

int lastLevel(Store& store, int fallback) {
  auto number = store.getProperty(kLastLevel, fallback).asNumber();
  if (!number || *number != std::floor(*number) || *number < 1 || *number > store.levelCount()) return 1;
  return static_cast<int>(*number);
}

}  // namespace property
