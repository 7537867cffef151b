// levels/FORMAT.md's machinery section against the registry: every kind of
// the table is described there, every kind described is in the table, and
// each kind's entry names every field its reader reads.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "levels/machinery/registry.h"
#include "source_scan.h"

namespace {

using source_scan::root;

// The section of a Markdown text under the heading, to the next one.
std::string section(const std::string& text, const std::string& heading) {
  const std::string lines = "\n" + text;
  const size_t start = lines.find("\n" + heading + "\n");
  if (start == std::string::npos) return "";
  const size_t end = lines.find("\n## ", start + heading.size() + 2);
  return lines.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The kinds a machinery section describes, each with its entry's text: a
// list item "- `kind`: ..." and its indented lines.
std::map<std::string, std::string> describedKinds(const std::string& machinery) {
  std::map<std::string, std::string> kinds;
  static const std::regex kItem(R"(^- `(\w+)`:(.*)$)");
  std::string current;
  std::istringstream lines(machinery);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, kItem)) {
      current = m[1];
      kinds[current] = m[2];
    } else if (!current.empty() && line.rfind("  ", 0) == 0) {
      kinds[current] += " " + line;
    } else {
      current.clear();
    }
  }
  return kinds;
}

// The component file of a kind: wheelPair is wheel_pair.cpp.
std::string componentFile(const std::string& kind) {
  std::string file;
  for (char c : kind) {
    if (std::isupper(static_cast<unsigned char>(c))) {
      file += '_';
      file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      file += c;
    }
  }
  return file + ".cpp";
}

// The fields a component's reader asks its MachineArgs for.
std::set<std::string> fieldsRead(const std::string& source) {
  std::set<std::string> fields;
  static const std::regex kRead(R"(\bargs\.\w+\(\s*"(\w+)\")");
  for (std::sregex_iterator m(source.begin(), source.end(), kRead), end; m != end; ++m) fields.insert((*m)[1]);
  return fields;
}

std::map<std::string, std::string> formatKinds() {
  const std::string text = source_scan::readText(root() / "levels" / "FORMAT.md");
  return describedKinds(section(text, "## Machinery"));
}

TEST(FormatKinds, TheSectionReaderFindsEachKindAndItsWholeEntry) {
  const std::string md =
      "## Machinery\n\nintro `notAKind`: text\n\n- `alpha`: moves `first`\n  and `second`.\n- `beta`: "
      "`third`\n\nA new component is ... `gamma`.\n## Outline library\n- `delta`: no\n";
  const auto kinds = describedKinds(section(md, "## Machinery"));
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_NE(kinds.at("alpha").find("`second`"), std::string::npos);
  EXPECT_NE(kinds.at("beta").find("`third`"), std::string::npos);
  EXPECT_EQ(componentFile("wheelPair"), "wheel_pair.cpp");
  EXPECT_EQ(fieldsRead("x = args.object(\"upper\", true); y = args.has(\"spin\") ? args.positive(\"spin\") : 0;"),
            (std::set<std::string>{"upper", "spin"}));
}

TEST(FormatKinds, EveryKindOfTheRegistryIsDescribedAndNoOther) {
  const auto described = formatKinds();
  ASSERT_FALSE(described.empty()) << "no machinery list in levels/FORMAT.md";
  std::set<std::string> registered;
  for (std::string_view k : levels::machineKinds()) registered.insert(std::string(k));
  for (const std::string& k : registered) EXPECT_TRUE(described.count(k)) << k << " is not in levels/FORMAT.md";
  for (const auto& [k, text] : described) EXPECT_TRUE(registered.count(k)) << k << " is described but not registered";
}

TEST(FormatKinds, EachKindsEntryNamesEveryFieldItsReaderReads) {
  const auto described = formatKinds();
  for (std::string_view kind : levels::machineKinds()) {
    const std::string k(kind);
    const auto file = root() / "levels" / "machinery" / componentFile(k);
    ASSERT_TRUE(std::filesystem::exists(file)) << k << ": no " << file;
    const std::set<std::string> fields = fieldsRead(source_scan::readText(file));
    EXPECT_FALSE(fields.empty()) << k << ": its reader reads no field";
    const auto it = described.find(k);
    if (it == described.end()) continue;  // the test above says so
    for (const std::string& f : fields)
      EXPECT_NE(it->second.find("`" + f + "`"), std::string::npos)
          << k << ": levels/FORMAT.md does not name its field `" << f << "`";
  }
}

}  // namespace
