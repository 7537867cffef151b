/*
 * Reads a script from a file or standard input within a size limit and hands the text to the
 * parser, and writes state dumps to a file or the event log. A script that cannot be read throws
 * ScriptError, while a dump that cannot be written only warns and lets the run go on.
 */
#include "engine/internal/script_file.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/regular_file.h"

namespace engine {

namespace {
std::string tooLarge() { return "is larger than " + std::to_string(kMaxScriptBytes) + " bytes"; }

std::string readStandardInput(const std::string& path) {
  std::string text;
  char buffer[8192];
  // The last, shorter block makes read fail but still leaves bytes to take: 10000 bytes arrive as
  // 8192 and then 1808.
  while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(std::cin.gcount()));
    if (text.size() > kMaxScriptBytes) throw ScriptError("cannot read the script " + path + ": " + tooLarge());
  }
  if (std::cin.bad()) throw ScriptError("cannot read the script " + path + ": " + std::strerror(errno));
  return text;
}
}  // namespace

std::vector<ScriptCommand> readScriptFile(const std::string& path) {
  // No path means no script, which is an empty list rather than an error.
  if (path.empty()) return {};
  if (path == "-") return parseScriptText(readStandardInput("from standard input"));
  auto file = readRegularFile(path, kMaxScriptBytes);
  if (file.error == EISDIR) throw ScriptError("cannot read the script " + path + ": it is a folder");
  if (!file.text) throw ScriptError("cannot read the script " + path + ": " + file.why);
  return parseScriptText(*file.text);
}

void writeDump(Engine& engine, const std::string& path, const nlohmann::ordered_json& state) {
  if (path == "-") {
    if (!engine.log().writes()) console("warning: dump - goes into the event log, and this run keeps none (--events)");
    engine.log().write("dump", {{"state", state}});
    return;
  }
  if (auto why = replaceFile(path, state.dump(1) + '\n'))
    console("warning: cannot write the dump " + path + ": " + *why);
}

}  // namespace engine
