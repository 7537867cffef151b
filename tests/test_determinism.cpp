// The whole game is deterministic: every recorded solution, replayed twice
// by separate game processes, gives the same event log (but for the wall
// time the run took) and the same final state dump.
#include <regex>

#include "bad_input_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Replay {
  std::string events;  // without wallMs
  std::string dump;
};

// The script with a dump just before its quit (or after its last line).
std::string withFinalDump(const std::string& script, const std::string& dumpPath) {
  std::istringstream in(script);
  std::string out, last = "0";
  bool dumped = false;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string time, verb;
    words >> time >> verb;
    if (!time.empty() && time[0] != '#') last = time;
    if (verb == "quit" && !dumped) {
      out += time + " dump " + dumpPath + "\n";
      dumped = true;
    }
    out += line + "\n";
  }
  if (!dumped) out += last + " dump " + dumpPath + "\n";
  return out;
}

class Determinism : public BadInputFixture {
 protected:
  Replay replay(int level, const std::string& solution, const std::string& run) {
    const std::string script = write(run + "/script.txt", withFinalDump(solution, path(run + "/dump.json")));
    fs::create_directories(dir_ / run / "data");
    auto result = runGame({"--scene", "level" + std::to_string(level), "--script", script, "--events",
                           path(run + "/events.jsonl"), "--data-dir", path(run + "/data")});
    EXPECT_EQ(result.status, 0) << result.output;
    Replay r;
    for (auto e : events(run + "/events.jsonl")) {
      e.erase("wallMs");
      r.events += e.dump() + "\n";
    }
    r.dump = read(run + "/dump.json");
    return r;
  }
};

TEST_F(Determinism, EveryRecordedSolutionReplaysIdenticallyInSeparateProcesses) {
  const std::regex name(R"(level([0-9]+)\.txt)");
  int replayed = 0;
  for (const auto& e : fs::directory_iterator(std::string(GORVANTA_SOURCE_DIR) + "/levels/solutions")) {
    std::smatch m;
    const std::string file = e.path().filename().string();
    if (!std::regex_match(file, m, name)) continue;
    SCOPED_TRACE(file);
    std::ifstream in(e.path());
    const std::string solution{std::istreambuf_iterator<char>(in), {}};
    const int level = std::stoi(m[1]);
    const Replay first = replay(level, solution, "first" + m[1].str());
    const Replay second = replay(level, solution, "second" + m[1].str());
    EXPECT_NE(first.events.find("\"event\":\"outcome\""), std::string::npos) << "the solution plays to its end";
    EXPECT_GT(first.dump.size(), 1000u);
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(first.dump, second.dump);
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
