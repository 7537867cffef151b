/*
 * Writes each event as one JSON line through stdio and remembers the first failure. With no output
 * open, writes and flushes do nothing.
 */
#include "engine/log.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "engine/clock.h"
#include "engine/engine.h"

namespace engine {

EventLog::~EventLog() { close(); }

bool EventLog::open(const std::string& path) {
  if (path.empty()) return true;
  path_ = path;
  if (path == "-") {
    out_ = stdout;
    return true;
  }
  out_ = std::fopen(path.c_str(), "w");
  // Standard output is not owned, so close flushes it but leaves it open.
  ownsFile_ = out_ != nullptr;
  return out_ != nullptr;
}

void EventLog::write(const std::string& event, const nlohmann::ordered_json& fields) {
  if (!out_) return;
  nlohmann::ordered_json line;
  line["t"] = clock_ ? clock_->now() : 0.0;
  line["event"] = event;
  // Added last, so a field called "t" or "event" replaces the value set above.
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  // Console lines carry outside text (file names, a parse error quoting
  // its file) that need not be UTF-8: bad bytes become U+FFFD.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text.push_back('\n');
  // Stdio buffers the text, so a full disk may show only in flush or close.
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) noteError();
}

void EventLog::flush() {
  if (out_ && std::fflush(out_) != 0) noteError();
}

void EventLog::noteError() {
  if (error_.empty()) error_ = std::strerror(errno);
}

void EventLog::close() {
  if (!out_) return;
  flush();
  if (ownsFile_ && std::fclose(out_) != 0) noteError();
  // Makes a second close, such as the destructor's, do nothing.
  out_ = nullptr;
  ownsFile_ = false;
}

void console(const std::string& text) {
  std::cerr << text << '\n';
  if (Engine* e = Engine::currentOrNull()) e->log().write("console", {{"text", text}});
}

}  // namespace engine
