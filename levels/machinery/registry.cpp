#include "levels/machinery/registry.h"

#include <stdexcept>
#include <string>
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
std::vector<std::string> hitPropBreaks(const MachinerySpec& entry);

namespace {
struct Kind {
  std::string_view name;
  MachineReader read;
  MachineTraits traits;
};

using Clock = MachineTraits::Clock;

// One row a kind. The props a hit or a blast sets going move on after the
// shot that set them off, so those kinds count as moving; so does
// aboveShots, whose picture is raised over each potato as it is fired.
// clang-format off
constexpr Kind kKinds[] = {
    {"wheelPair", readWheelPair, {.moving = true}},
    {"shuttle", readShuttle, {.moving = true, .periodField = "everyMs", .clock = Clock::ByField}},
    {"pivot", readPivot, {}},
    {"pipeMouth", readPipeMouth, {.clock = Clock::Plain}},
    {"detonator", readDetonator, {.tapArea = true}},
    {"barrelFuse", readBarrelFuse, {.clock = Clock::Plain}},
    {"countdown", readCountdown, {.clock = Clock::Plain, .timeLimit = true}},
    {"sensorPair", readSensorPair, {.moving = true, .clock = Clock::Plain}},
    {"hitProp", readHitProp, {.moving = true, .breaksOnTouch = hitPropBreaks}},
    {"blastSlide", readBlastSlide, {.moving = true, .clock = Clock::Plain}},
    {"blastRelease", readBlastRelease, {.moving = true, .clock = Clock::Plain}},
    {"blastBreak", readBlastBreak, {}},
    {"aboveShots", readAboveShots, {.moving = true}},
};
// clang-format on

const Kind* findKind(std::string_view name) {
  for (const Kind& k : kKinds)
    if (k.name == name) return &k;
  return nullptr;
}
}  // namespace

std::vector<MachineBuilder> readMachinery(const LevelData& level) {
  std::vector<MachineBuilder> builders;
  for (const MachinerySpec& spec : level.machinery) {
    const Kind* kind = findKind(spec.kind);
    if (!kind) throw DataError(spec.where + ": field \"kind\": no machine of that kind");
    MachineArgs args(spec, level);
    builders.push_back(kind->read(args));
    args.checkAllRead();
  }
  return builders;
}

std::vector<std::string_view> machineKinds() {
  std::vector<std::string_view> names;
  for (const Kind& k : kKinds) names.push_back(k.name);
  return names;
}

const MachineTraits& machineTraits(std::string_view kind) {
  if (const Kind* k = findKind(kind)) return k->traits;
  throw std::out_of_range("no machine of the kind \"" + std::string(kind) + "\"");
}

}  // namespace levels
