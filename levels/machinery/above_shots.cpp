// A picture drawn over the potatoes: each potato fired goes under it, so a
// potato runs behind the front of a pipe instead of across it.
//
//   {"kind": "aboveShots", "object": "dummyPipe"}
#include "rules/above_shots.h"

#include "levels/machinery/machine_args.h"
#include "levels/machinery/registry.h"

namespace levels {

namespace {
class AboveShots : public rules::Machine {
 public:
  AboveShots(rules::LevelContext& level, std::string id) : level_(level), id_(std::move(id)) {}
  ~AboveShots() override { rules::forgetAboveShots(level_, id_); }

  void start() override { rules::keepAboveShots(level_, id_); }

 private:
  rules::LevelContext& level_;
  std::string id_;
};
}  // namespace

MachineBuilder readAboveShots(const MachineArgs& args) {
  std::string id = args.object("object");
  return [id](rules::LevelContext& level) { return std::make_unique<AboveShots>(level, id); };
}

}  // namespace levels
