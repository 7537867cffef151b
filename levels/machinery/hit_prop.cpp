// Props that react to the potato's touch: every object carrying the tag
// breaks (goes) when the potato touches it, frees the listed objects (their
// bodies turn dynamic and fall) or sets the potato off there, in that order.
// A prop that does not set it off leaves the potato's own checks to follow,
// so a slow potato still comes to rest and explodes against it. The tag must
// not be one the shared rules judge (ground, fence, dynamite, box, the walls).
//
//   {"kind": "hitProp", "tag": "rope", "breaks": true, "frees": ["topBox"],
//    "explodes": false}
#include "levels/machinery/machine_args.h"
#include "levels/machinery/registry.h"
#include "rules/prop_hits.h"

namespace levels {

namespace {
struct HitPropSpec {
  std::string tag;
  bool breaks = false, explodes = false;
  std::vector<std::string> frees;
};

class HitProp : public rules::Machine, public rules::PotatoHit {
 public:
  HitProp(rules::LevelContext& level, HitPropSpec spec) : level_(level), spec_(std::move(spec)) {}
  ~HitProp() override { rules::removePotatoHit(this); }

  void start() override { rules::addPotatoHit(level_, spec_.tag, this); }

  bool hit(engine::DisplayObject& prop) override {
    if (spec_.breaks) prop.removeSelf();
    for (const std::string& id : spec_.frees)
      if (auto* o = level_.object(id); o && o->body()) o->body()->setType(engine::BodyType::Dynamic);
    return spec_.explodes;
  }

 private:
  rules::LevelContext& level_;
  HitPropSpec spec_;
};
}  // namespace

MachineBuilder readHitProp(const MachineArgs& args) {
  HitPropSpec spec;
  spec.tag = args.tag("tag");
  if (rules::isSharedTag(spec.tag)) args.fail("tag", "is judged by the shared rules");
  spec.breaks = args.flag("breaks", false);
  spec.frees = args.objects("frees");
  spec.explodes = args.flag("explodes", false);
  if (!spec.breaks && !spec.explodes && spec.frees.empty())
    args.fail("tag", "the prop must break, free an object or set the potato off");
  return [spec](rules::LevelContext& level) { return std::make_unique<HitProp>(level, spec); };
}

std::vector<std::string> hitPropBreaks(const MachinerySpec& entry) {
  const auto breaks = entry.params.find("breaks");
  const auto tag = entry.params.find("tag");
  if (breaks == entry.params.end() || *breaks != true || tag == entry.params.end() || !tag->is_string()) return {};
  return {tag->get<std::string>()};
}

}  // namespace levels
