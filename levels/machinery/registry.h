// The machinery registry: a kind named in a level's "machinery" list maps to
// the C++ component that reads its parameters when the level loads and
// builds the machine when the level is built. The table in registry.cpp is
// the one list of kinds.
#pragma once

#include <functional>
#include <memory>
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

}  // namespace levels
