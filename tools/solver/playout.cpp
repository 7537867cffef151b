/*
 * Writes a shot list out as a timed input script and reads the event log of a run back into a
 * Playout. The spacing is state of the whole process, read when a script is built, so a forked
 * worker keeps the value it had at the fork.
 */
#include "playout.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace solver {

namespace {
double g_spacingMs = kShotSpacingMs;
}  // namespace

double shotSpacingMs() { return g_spacingMs; }
void setShotSpacingMs(double ms) { g_spacingMs = ms; }

std::string scriptFor(const std::vector<Shot>& shots, bool withDump) {
  std::ostringstream s;
  s.precision(6);
  double last = kFirstShotMs;
  for (size_t i = 0; i < shots.size(); ++i) {
    // A given moment overrides both schedule and wait. Otherwise, at the default spacing, the
    // third shot with a wait of 250 goes at 1100 + 2 * 9000 + 250 = 19350.
    last = shots[i].at >= 0 ? shots[i].at : kFirstShotMs + static_cast<double>(i) * g_spacingMs + shots[i].wait;
    s << last << " shot " << shots[i].angle << " " << shots[i].power << "\n";
    if (shots[i].tapAfter >= 0)
      s << last + shots[i].tapAfter << " tap " << shots[i].tapX << " " << shots[i].tapY << "\n";
  }
  const double end = last + kSettleMs;
  if (withDump) s << end << " dump -\n";
  s << end << " quit\n";
  return s.str();
}

namespace {
int countFences(const nlohmann::json& node) {
  int n = 0;
  const std::string tag = node.value("name", "");
  if ((tag == "fence" || tag == "fence2" || tag == "fence4") && node.contains("body") &&
      !node["body"].value("sensor", false))
    ++n;
  if (node.contains("children"))
    for (const auto& c : node["children"]) n += countFences(c);
  return n;
}
}  // namespace

Playout readPlayout(const std::string& events, int level) {
  Playout out;
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);) {
    // With exceptions off, a line that isn't valid JSON is skipped and the rest still counts.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) continue;
    const std::string event = j.value("event", "");
    if (event == "outcome" && j.value("result", "") != "lost" && j.value("level", 0) == level) out.won = true;
    if (event == "score") out.score = j.value("value", 0);
    if (event == "fire") out.shotsFired++;
    // Without a dump figuresLeft stays -1, which marks the run as failed.
    if (event == "dump" && j["state"].contains("targets")) {
      out.figuresLeft = j["state"]["targets"].get<int>();
      out.fencesStanding = countFences(j["state"]["display"]);
    }
  }
  return out;
}

}  // namespace solver
