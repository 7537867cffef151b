#include "playout.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace solver {

namespace fs = std::filesystem;

std::string scriptFor(const std::vector<Shot>& shots, bool withDump) {
  std::ostringstream s;
  s.precision(6);
  double t = kFirstShotMs;
  for (const Shot& shot : shots) {
    s << t << " shot " << shot.angle << " " << shot.power << "\n";
    t += kShotSpacingMs;
  }
  double end = kFirstShotMs + (shots.empty() ? 0 : (shots.size() - 1) * kShotSpacingMs) + kSettleMs;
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

Player::Player(std::string gameBinary, int level, std::string workDir)
    : game_(std::move(gameBinary)), level_(level), work_(std::move(workDir)) {}

Playout Player::play(const std::vector<Shot>& shots, int id) const {
  const fs::path dir = fs::path(work_) / ("run" + std::to_string(id));
  fs::create_directories(dir);
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << scriptFor(shots, true);
  const std::string cmd = game_ + " --headless --scene level" + std::to_string(level_) + " --data-dir " +
                          (dir / "data").string() + " --script " + script.string() + " --events - 2>/dev/null";
  Playout out;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return out;
  std::string text;
  std::array<char, 65536> buf{};
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) text.append(buf.data(), n);
  pclose(pipe);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) continue;
    const std::string event = j.value("event", "");
    if (event == "outcome" && j.value("result", "") != "lost" && j.value("level", 0) == level_) out.won = true;
    if (event == "score") out.score = j.value("value", 0);
    if (event == "fire") out.shotsFired++;
    if (event == "dump" && j["state"].contains("targets")) {
      out.figuresLeft = j["state"]["targets"].get<int>();
      out.fencesStanding = countFences(j["state"]["display"]);
    }
  }
  fs::remove_all(dir);
  return out;
}

}  // namespace solver
