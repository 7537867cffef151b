#include "solution_file.h"

#include <sstream>

namespace solver {

namespace {
constexpr const char* kParPrefix = "# par ";
}  // namespace

std::string solutionFile(int level, const SearchResult& found) {
  const std::vector<Shot>& shots = *found.solution;
  std::ostringstream s;
  s << "# Level " << level << ": " << shots.size() << " shot(s) that win it from a fresh start.\n"
    << kParPrefix << shots.size() << ": " << searchedForFewer(found) << "\n"
    << "# Found by gorvanta-solver in " << found.candidates << " candidates.\n"
    << scriptFor(shots);
  return s.str();
}

std::optional<int> readPar(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(kParPrefix, 0) != 0) continue;
    std::istringstream rest(line.substr(std::string(kParPrefix).size()));
    int par = 0;
    if (rest >> par && par > 0) return par;
  }
  return std::nullopt;
}

}  // namespace solver
