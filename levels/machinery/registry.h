// The machinery registry: a kind named in a level's "machinery" list maps to
// the C++ component that reads its parameters when the level loads and
// builds the machine when the level is built. The table in registry.cpp is
// the one list of kinds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "levels/reader/level_data.h"
#include "rules/level_context.h"

namespace levels {

class MachineArgs;

// Builds one machine into a level being built: its objects exist, named in
// the context, with their bodies (but the target figures').
using MachineBuilder = std::function<std::unique_ptr<rules::Machine>(rules::LevelContext&)>;
// Reads and checks a machine's parameters; throws DataError.
using MachineReader = MachineBuilder (*)(const MachineArgs&);

// Reads every machinery entry of the level: an unknown kind, a missing or
// unknown parameter or an id that names no object throws DataError naming
// the file, the machine and the field.
std::vector<MachineBuilder> readMachinery(const LevelData& level);

// What a kind of machine does to its level, for whatever must reason about a
// level without playing it (the solver): one row of traits a kind, beside
// its reader in the table.
struct MachineTraits {
  // It changes the world after the build: on its own timers or motors, or
  // once a hit or a blast sets its props going. The moment of a shot then
  // matters.
  bool moving = false;
  // The field holding the repeat of its movement in ms, if it has one.
  const char* periodField = nullptr;
  // The clock its timers run on: none, the plain clock (an in-game overlay
  // does not hold it), the pausable one, or as its "clock" field says.
  enum class Clock { None, Plain, Pausable, ByField };
  Clock clock = Clock::None;
  // The player taps an area of it (its "topLeft" and "size" fields).
  bool tapArea = false;
  // The level is played against its clock: when it runs out the level ends.
  bool timeLimit = false;
  // The tags of the props that go when the potato touches them, as this
  // entry's fields say; null for a kind that breaks none.
  std::vector<std::string> (*breaksOnTouch)(const MachinerySpec& entry) = nullptr;
};

// The kinds of the table, in its order.
std::vector<std::string_view> machineKinds();
// The traits of a kind; throws std::out_of_range for a kind not in the table.
const MachineTraits& machineTraits(std::string_view kind);

}  // namespace levels
