#include "store/property.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/browser_saves.h"
#include "engine/engine.h"
#include "store/number_text.h"

namespace property {

namespace {

constexpr const char* kFileName = "defaults";
// The new contents are written here first and renamed over the file once
// they are complete on disk.
constexpr const char* kSavingSuffix = ".saving";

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

// Writes the text to a new file and makes sure it is on disk; a file it
// could not complete is removed again.
bool writeDurably(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(::fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

// Makes a finished rename survive a power cut; a failure here loses
// nothing that was on disk before, so it is not reported.
void syncFolder(const std::string& path) {
  auto folder = std::filesystem::path(path).parent_path();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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
  } else {
    table_.erase(key);
  }
}

Value Store::getProperty(const std::string& key, Value fallback) {
  return table_.try_emplace(key, std::move(fallback)).first->second;
}

bool Store::SaveToFile() {
  bool ok = false;
  // A store that could not read its file must not write the table over
  // what it holds: the player's progress and settings would be lost.
  if (!unreadFile_) {
    std::string text;
    for (const auto& [key, value] : table_) text += key + "=" + value.text() + "\n";
    const std::string saving = path_ + kSavingSuffix;
    ok = writeDurably(saving, text);
    if (ok) {
      ok = std::rename(saving.c_str(), path_.c_str()) == 0;
      if (ok) {
        syncFolder(path_);
        engine::keepSaves();
      } else {
        std::remove(saving.c_str());
      }
    }
  }
  if (!ok) engine::console("Error occurred");
  engine::Engine::current().log().write("save",
                                        {{"ok", ok}, {"file", std::filesystem::path(path_).filename().string()}});
  return ok;
}

void Store::GetFromFile() { load(false); }

void Store::load(bool quietWhenMissing) {
  FILE* f = std::fopen(path_.c_str(), "rb");
  if (!f) {
    const int reason = errno;
    // Only a file that is not there is nothing to lose; one that is there
    // but will not open still holds the player's values.
    if (reason != ENOENT) unreadFile_ = true;
    if (reason != ENOENT || !quietWhenMissing) engine::console("err " + path_ + ": " + std::strerror(reason));
    return;
  }
  std::string content;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, got);
  const bool failed = std::ferror(f) != 0;
  const int reason = errno;
  std::fclose(f);
  if (failed) {
    unreadFile_ = true;
    engine::console("err " + path_ + ": " + std::strerror(reason));
    return;
  }
  size_t begin = 0;
  while (begin < content.size()) {
    size_t end = content.find('\n', begin);
    if (end == std::string::npos) end = content.size();
    applyLine(content.substr(begin, end - begin));
    begin = end + 1;
  }
}

void Store::applyLine(const std::string& line) {
  auto fields = splitFields(line);
  setProperty(fields[0], fields.size() > 1 ? std::optional<Value>(fields[1]) : std::nullopt);
}

Store init() {
  Store store(engine::Engine::current().documentPath(kFileName));
  // No file yet (the first start) is no failure: nothing is printed. A file
  // that is there but cannot be read is reported, and never saved over.
  store.load(true);
  return store;
}

int lastLevel(Store& store, int fallback) {
  auto number = store.getProperty(kLastLevel, fallback).asNumber();
  if (!number || *number != std::floor(*number) || *number < 1 || *number > kLevelCount) return 1;
  return static_cast<int>(*number);
}

}  // namespace property
