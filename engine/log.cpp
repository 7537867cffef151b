#include "engine/log.h"

#include <iostream>

#include "engine/clock.h"
#include "engine/engine.h"

namespace engine {

EventLog::~EventLog() {
  flush();
  if (ownsFile_ && out_) std::fclose(out_);
}

bool EventLog::open(const std::string& path) {
  if (path.empty()) return true;
  if (path == "-") {
    out_ = stdout;
    return true;
  }
  out_ = std::fopen(path.c_str(), "w");
  ownsFile_ = out_ != nullptr;
  return out_ != nullptr;
}

void EventLog::write(const std::string& event, const nlohmann::ordered_json& fields) {
  if (!out_) return;
  nlohmann::ordered_json line;
  line["t"] = clock_ ? clock_->now() : 0.0;
  line["event"] = event;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  std::string text = line.dump();
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), out_);
}

void EventLog::flush() {
  if (out_) std::fflush(out_);
}

void console(const std::string& text) {
  std::cerr << text << '\n';
  if (Engine* e = Engine::currentOrNull()) e->log().write("console", {{"text", text}});
}

}  // namespace engine
