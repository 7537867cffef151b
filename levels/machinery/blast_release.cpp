// Pieces that dynamite blows off, freeing what they held: when a stick goes
// off within the reach (px, rounded down) of a piece carrying the tag, after
// the delay on the plain clock the held object's body turns dynamic and the
// piece goes. Pieces are taken in the order the level draws them.
//
//   {"kind": "blastRelease", "piece": "wall_1", "frees": "wall1", "reach": 40,
//    "delayMs": 300}
#include "levels/machinery/machine_args.h"
#include "levels/machinery/reach.h"
#include "levels/machinery/registry.h"
#include "rules/blast_reactions.h"
#include "rules/level_state.h"

namespace levels {

namespace {
struct BlastReleaseSpec {
  std::string piece, frees;
  double reach = 0, delayMs = 0;
};

void collectTagged(const engine::Group& group, const std::string& tag,
                   std::vector<engine::Handle<engine::DisplayObject>>& out) {
  for (const auto& child : group.children()) {
    if (child->name == tag) out.emplace_back(child);
    if (auto* g = dynamic_cast<const engine::Group*>(child.get())) collectTagged(*g, tag, out);
  }
}

class BlastRelease : public rules::Machine, public rules::BlastReaction {
 public:
  BlastRelease(rules::LevelContext& level, BlastReleaseSpec spec) : level_(level), spec_(std::move(spec)) {}
  ~BlastRelease() override { rules::removeBlastReaction(this); }

  void start() override {
    if (auto game = level_.game.lock()) collectTagged(*game, spec_.piece, pieces_);
    rules::addBlastReaction(level_, this);
  }

  void dynamiteGoesOff(engine::DisplayObject& stick) override {
    for (const auto& piece : pieces_) {
      auto* p = piece.get();
      if (!p || distance(*p, stick.x(), stick.y()) > spec_.reach) continue;
      level_.after(spec_.delayMs, [this, piece] {
        auto* pc = piece.get();
        if (!pc) return;
        if (auto* held = level_.object(spec_.frees); held && held->body())
          held->body()->setType(engine::BodyType::Dynamic);
        pc->removeSelf();
      });
    }
  }

 private:
  rules::LevelContext& level_;
  BlastReleaseSpec spec_;
  std::vector<engine::Handle<engine::DisplayObject>> pieces_;
};
}  // namespace

MachineBuilder readBlastRelease(const MachineArgs& args) {
  BlastReleaseSpec spec;
  spec.piece = args.tag("piece");
  spec.frees = args.object("frees", true);
  spec.reach = args.positive("reach");
  spec.delayMs = args.positive("delayMs", 300);
  return [spec](rules::LevelContext& level) { return std::make_unique<BlastRelease>(level, spec); };
}

}  // namespace levels
