// The input script parser: any text either parses into commands that the
// player can carry out as they are, or is refused with a ScriptError that
// names its line.
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "engine/input_keys.h"
#include "engine/script.h"

namespace {

constexpr int kPath = -1, kKeyName = -2;

// What each verb takes: numbers, a path or a key name.
int arguments(const std::string& verb) {
  if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel") return 3;
  if (verb == "tap" || verb == "aim" || verb == "shot") return 2;
  if (verb == "release" || verb == "quit") return 0;
  if (verb == "screenshot" || verb == "dump") return kPath;
  if (verb == "key") return kKeyName;
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<engine::ScriptCommand> commands;
  try {
    commands = engine::parseScriptText(text);
  } catch (const engine::ScriptError& e) {
    if (std::string(e.what()).rfind("script line ", 0) != 0) __builtin_trap();
    return 0;
  }
  double last = 0;
  int lastLine = 0;
  for (const auto& c : commands) {
    if (!std::isfinite(c.time) || c.time < last || c.line <= lastLine) __builtin_trap();
    last = c.time;
    lastLine = c.line;
    const int args = arguments(c.verb);
    if (args == kKeyName) {
      if (!engine::parseKeyName(c.key) || !c.path.empty() || !c.numbers.empty()) __builtin_trap();
      continue;
    }
    if (args == kPath) {
      if (c.path.empty() || !c.key.empty() || !c.numbers.empty()) __builtin_trap();
      continue;
    }
    if (c.numbers.size() != static_cast<size_t>(args)) __builtin_trap();
    for (double n : c.numbers)
      if (!std::isfinite(n)) __builtin_trap();
    if (args == 3 && (c.numbers[0] < 0 || c.numbers[0] > 63 || c.numbers[0] != std::floor(c.numbers[0])))
      __builtin_trap();
  }
  return 0;
}
