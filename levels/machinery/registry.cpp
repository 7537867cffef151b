#include "levels/machinery/registry.h"

#include <string_view>

#include "levels/machinery/machine_args.h"

namespace levels {

// Each reader lives in the component's own file.
MachineBuilder readWheelPair(const MachineArgs& args);
MachineBuilder readShuttle(const MachineArgs& args);
MachineBuilder readPivot(const MachineArgs& args);
MachineBuilder readPipeMouth(const MachineArgs& args);
MachineBuilder readDetonator(const MachineArgs& args);
MachineBuilder readBarrelFuse(const MachineArgs& args);
MachineBuilder readCountdown(const MachineArgs& args);
MachineBuilder readSensorPair(const MachineArgs& args);
MachineBuilder readHitProp(const MachineArgs& args);
MachineBuilder readBlastSlide(const MachineArgs& args);
MachineBuilder readBlastRelease(const MachineArgs& args);
MachineBuilder readBlastBreak(const MachineArgs& args);
MachineBuilder readAboveShots(const MachineArgs& args);

namespace {
struct Kind {
  std::string_view name;
  MachineReader read;
};

// One row a kind.
// clang-format off
constexpr Kind kKinds[] = {
    {"wheelPair", readWheelPair},
    {"shuttle", readShuttle},
    {"pivot", readPivot},
    {"pipeMouth", readPipeMouth},
    {"detonator", readDetonator},
    {"barrelFuse", readBarrelFuse},
    {"countdown", readCountdown},
    {"sensorPair", readSensorPair},
    {"hitProp", readHitProp},
    {"blastSlide", readBlastSlide},
    {"blastRelease", readBlastRelease},
    {"blastBreak", readBlastBreak},
    {"aboveShots", readAboveShots},
};
// clang-format on
}  // namespace

std::vector<MachineBuilder> readMachinery(const LevelData& level) {
  std::vector<MachineBuilder> builders;
  for (const MachinerySpec& spec : level.machinery) {
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
      if (k.name == spec.kind) kind = &k;
    if (!kind) throw DataError(spec.where + ": field \"kind\": no machine of that kind");
    MachineArgs args(spec, level);
    builders.push_back(kind->read(args));
    args.checkAllRead();
  }
  return builders;
}

}  // namespace levels
