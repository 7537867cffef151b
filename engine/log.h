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

 private:
  FILE* out_ = nullptr;
  bool ownsFile_ = false;
  const Clock* clock_ = nullptr;
};

// A diagnostic line: standard error and the "console" event.
void console(const std::string& text);

}  // namespace engine
