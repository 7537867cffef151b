// Boxes that a blast breaks instead of pushing: a box carrying the tag within
// the level's blast radius goes, and that blast pushes none of the boxes
// after it in the boxes group (those before it are pushed as usual).
//
//   {"kind": "blastBreak", "tag": "plankBox"}
#include "levels/machinery/machine_args.h"
#include "levels/machinery/registry.h"
#include "rules/blast_reactions.h"

namespace levels {

namespace {
class BlastBreak : public rules::Machine, public rules::BlastReaction {
 public:
  BlastBreak(rules::LevelContext& level, std::string tag) : level_(level), tag_(std::move(tag)) {}
  ~BlastBreak() override { rules::removeBlastReaction(this); }

  void start() override { rules::addBlastReaction(level_, this); }

  bool stopsPushes(engine::DisplayObject& box) override {
    if (box.name != tag_) return false;
    box.removeSelf();
    return true;
  }

 private:
  rules::LevelContext& level_;
  std::string tag_;
};
}  // namespace

MachineBuilder readBlastBreak(const MachineArgs& args) {
  std::string tag = args.tag("tag");
  return [tag](rules::LevelContext& level) { return std::make_unique<BlastBreak>(level, tag); };
}

}  // namespace levels
