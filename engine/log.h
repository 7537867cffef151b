// The event log (JSON lines, one object a line, each with "t" and "event")
// and the console, which writes to standard error and to the event log.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Clock;

class EventLog {
 public:
  EventLog() = default;
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // "-" writes to standard output; an empty path writes nowhere.
  bool open(const std::string& path);
  void setClock(const Clock* clock) { clock_ = clock; }
  // Writes {"t": now, "event": name, ...fields}.
  void write(const std::string& event, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
  void flush();
  // Flushes and closes the file; the last chance to learn of a write error.
  void close();
  // Why a write failed (the first failure), or empty when every write went
  // through. Writing goes on after a failure; the run reports it at its end.
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }
  // Whether lines go anywhere: not when the run keeps no log.
  bool writes() const { return out_ != nullptr; }

 private:
  void noteError();

  FILE* out_ = nullptr;
  std::string path_ = "-";
  std::string error_;
  bool ownsFile_ = false;
  const Clock* clock_ = nullptr;
};

// A diagnostic line: standard error and the "console" event.
void console(const std::string& text);

}  // namespace engine
