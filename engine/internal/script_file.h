// Engine internals: the game does not include this header.
// Reading a script from a file or standard input, and writing the state
// dumps a script asks for: bounded, and never half-written.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/script.h"

namespace engine {

class Engine;

// Far beyond any script of the game or its tests (the longest is a few
// kilobytes); a script is held in memory whole.
inline constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;

// The commands of the script at path ("-" reads standard input; an empty
// path is no script). Throws ScriptError naming the file when it is no
// regular file, larger than kMaxScriptBytes or cannot be read, and naming
// the line of a bad command.
std::vector<ScriptCommand> readScriptFile(const std::string& path);

// Writes a state dump to its file through a temporary, so that a failure
// (a full disk) leaves no partial file but a warning with its cause; "-"
// writes it into the event log, with a warning when the run keeps none.
void writeDump(Engine& engine, const std::string& path, const nlohmann::ordered_json& state);

}  // namespace engine
