// The property store: the player settings and the furthest level reached,
// kept as key/value lines ("key=value\n") in the file "defaults" in the
// documents directory. Every screen makes its own Store with init(); stores
// meet only through the file.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {
class Engine;
class EventLog;
}  // namespace engine

namespace property {

// The keys the game keeps, and what their values mean.
inline constexpr const char* kMusicSettings = "musicSettings";                      // 1 on, 0 off
inline constexpr const char* kSoundSettings = "soundSettings";                      // 1 on, 0 off
inline constexpr const char* kDifficultyLevelSettings = "difficultyLevelSettings";  // 1 Normal, 0 Easy
inline constexpr const char* kLastLevel = "lastLevel";                              // highest level open

// A store's file is read only up to this size (the game writes a few
// hundred bytes); a larger one is reported as unreadable and never saved
// over.
inline constexpr size_t kMaxFileBytes = 64 * 1024;

// A stored value: a text (everything read from the file is text) or a
// number that a caller stored. Readers compare through asNumber(), so the
// text "1" and the number 1 behave alike.
class Value {
 public:
  Value() = default;                                      // the empty text
  Value(std::string text) : v_(std::move(text)) {}        // NOLINT: implicit by design
  Value(const char* text) : v_(std::string(text)) {}      // NOLINT
  Value(double number) : v_(number) {}                    // NOLINT
  Value(int number) : v_(static_cast<double>(number)) {}  // NOLINT
  Value(bool) = delete;                                   // settings are stored as 1 and 0

  bool isNumber() const { return std::holds_alternative<double>(v_); }
  bool isText() const { return !isNumber(); }
  // The number, or the text read as a number: surrounding blanks allowed,
  // decimal with an optional exponent, or hexadecimal "0x..". Anything
  // else (including "inf" and "nan") reads as no number.
  std::optional<double> asNumber() const;
  // As written to the file: a text as it is, a number in its shortest
  // decimal form, a whole number without a decimal point.
  std::string text() const;

  bool operator==(const Value&) const = default;

 private:
  std::variant<std::string, double> v_;
};

class Store {
 public:
  // Its saves are written to the event log given.
  Store(std::string path, engine::EventLog& log) : path_(std::move(path)), log_(&log) {}

  // Stores the value under the key; no value removes the key. Memory only.
  void setProperty(const std::string& key, std::optional<Value> value);
  // The key's value; a missing key first gets the default stored under it.
  // Memory only: the default reaches the file with a later save.
  Value getProperty(const std::string& key, Value fallback = Value());
  // Rewrites the whole file from the table. Two games may run on one data
  // folder, so the save takes the folder's lock and reads the file as it
  // is now: a key this store did not change since it loaded takes the
  // file's value (another game may have saved it meanwhile), a default it
  // stored yields to a value in the file, and what it set or removed goes
  // over the file; the table becomes what was written. A key kept rising
  // (keepRising) keeps the greater of the two numbers. The
  // old file is replaced only once the new one is complete on disk, so a
  // failed or interrupted save leaves it as it was. A store that found its
  // file but could not read it never writes over it. On failure prints
  // "Error occurred" and a warning with the path and the cause; returns
  // whether the file was written.
  bool SaveToFile();
  // Adds the file's lines to the table, later lines winning. When the file
  // cannot be read prints "err ", the path and the reason, and leaves the
  // table as it was; unless the file is simply not there, the store will
  // not save over it from then on.
  void GetFromFile();

  // The key only ever rises (the furthest level reached, a best score): a
  // save keeps the file's number over this store's when it is greater and
  // a whole number from low to high (anything else the readers would not
  // take either).
  void keepRising(const std::string& key, double low, double high) { rising_[key] = {low, high}; }

  const std::map<std::string, Value>& properties() const { return table_; }
  const std::string& path() const { return path_; }
  // The highest level the store's lastLevel may hold: the catalogue's count
  // it was opened for (init); a store made without one takes any level.
  int levelCount() const;

 private:
  friend Store init(engine::Engine& eng, int levelCount);
  // What this store did to a key since it last loaded or saved.
  enum class Change { Set, Removed, Defaulted };

  void load(bool quietWhenMissing);
  std::optional<std::string> save();
  std::map<std::string, Value> mergedWith(const std::map<std::string, Value>& onDisk) const;
  bool fileValueWins(const std::string& key, const Value& mine, const Value& theirs) const;

  std::map<std::string, Value> table_;
  std::map<std::string, Change> changes_;
  std::map<std::string, std::pair<double, double>> rising_;
  std::string path_;
  engine::EventLog* log_;
  bool unreadFile_ = false;  // the file is there but could not be read
};

// A new store over "defaults" in the engine's documents folder, loaded from
// it when the file exists, for a catalogue of levelCount levels (the
// catalogue lies above the store: its count is passed in).
Store init(engine::Engine& eng, int levelCount);

// The furthest level reached as a whole number from 1 to the store's level
// count. A value that is no such number (a fraction, out of range, not a
// number) reads as 1; the fallback is stored, as getProperty stores it,
// when the key is missing.
int lastLevel(Store& store, int fallback = 1);

}  // namespace property
