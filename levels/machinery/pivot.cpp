// A pivot joint between two bodies at a stage point, owned by the level:
// a lever hung on its jack turns freely about the hinge, and the hinge moves
// with the jack.
//
//   {"kind": "pivot", "object": "lever", "to": "jack", "at": [240, 252]}
#include "levels/machinery/machine_args.h"
#include "levels/machinery/registry.h"

namespace levels {

namespace {
class Pivot : public rules::Machine {
 public:
  Pivot(rules::LevelContext& level, const std::string& a, const std::string& b, Point at) {
    auto* first = level.object(a);
    auto* second = level.object(b);
    if (first && second) level.pivot(*first, *second, at.x, at.y);
  }
};
}  // namespace

MachineBuilder readPivot(const MachineArgs& args) {
  std::string a = args.object("object", true);
  std::string b = args.object("to", true);
  if (a == b) args.fail("to", "a pivot joins two different objects");
  Point at = args.point("at");
  return [=](rules::LevelContext& level) { return std::make_unique<Pivot>(level, a, b, at); };
}

}  // namespace levels
