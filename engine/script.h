// Input scripts: one timed command a line, played on the virtual clock.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct ScriptCommand {
  int line = 0;
  double time = 0;
  // down, move, up, cancel, tap, key, focus, pad, button, stick, aim, release,
  // shot, screenshot, dump, quit
  std::string verb;
  std::vector<double> numbers;
  std::string path;  // screenshot and dump
  std::string key;   // key: the key's name, with any modifiers ("Ctrl+Q")
  std::string word;  // focus: lost, gained; pad: plug, unplug; button: its name
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ScriptError naming the line of the first bad command.
std::vector<ScriptCommand> parseScript(std::istream& in);
std::vector<ScriptCommand> parseScriptText(const std::string& text);

}  // namespace engine
