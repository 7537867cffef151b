/*
 * Compares the outline library with a table of expected families, then builds real Box2D bodies
 * from its outlines, and finally loads broken files to see how they are refused. The table drives
 * the first two parts: a family's kind decides which checks it gets, and its width and height are
 * the carrier that the outlines must fit. Outlines are flat lists of x and y in turn, measured
 * from the carrier's centre with y pointing down. The loading tests work on a folder of their own
 * and leave the shared library alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/internal/box2d_access.h"
#include "engine/physics.h"
#include "engine_fixture.h"
#include "levels/reader/outline_library.h"

namespace {

using levels::Outline;
using levels::OutlineLibrary;

// Figures and props must be in the library and fit their carriers. Terrain is held only to its
// number of outlines, its names and the body it builds.
enum class Kind { figure, prop, terrain };

// Every outline family of the game with its number of outlines. Figures and
// props carry their bodies on an image or rectangle of the given size, so
// their outlines must fit it; terrain sits on zero-size anchors.
struct FamilySpec {
  // The family's name, which is also the name of its first outline; the later ones add a number to
  // it.
  const char* stem;
  size_t size;
  Kind kind;
  // Left at zero for terrain, and read only after terrain has been skipped.
  double width = 0, height = 0;
};

// A family in the library without a row here fails the first test, and so does a row whose count
// differs from the file, so outlines and table have to change together. A missing terrain family
// is not reported. A stem may itself end in a digit: spring and spring2 are two families of one
// outline each, so a second outline in spring would also be called spring2 and clash.
const FamilySpec kFamilies[] = {
    {"pagri", 4, Kind::figure, 35, 43},
    {"targetShape", 7, Kind::figure, 35, 43},
    {"targetMediumShape", 7, Kind::figure, 29, 37},
    {"pagri2", 4, Kind::figure, 25, 30},
    {"targetSmallShape", 6, Kind::figure, 25, 30},
    {"targetSmallNoEarShape", 5, Kind::figure, 25, 30},
    {"targetSmallNoEarBoxShape", 4, Kind::figure, 25, 30},
    {"targetSmallForBoxSlidingShape", 4, Kind::figure, 25, 30},
    {"targetSmall2Shape", 5, Kind::figure, 22, 23},
    {"targetSmall2NoEar", 7, Kind::figure, 22, 23},
    {"targetSuperSmallNoEar", 4, Kind::figure, 22, 23},

    {"spring", 1, Kind::prop, 25, 42},
    {"spring2", 1, Kind::prop, 25, 42},
    {"movableWood", 1, Kind::prop, 21, 21},
    {"level5Fence2Shape", 1, Kind::prop, 66, 11},
    {"level21woodenBlockShape", 1, Kind::prop, 41, 14},
    {"level22wood1Shape", 2, Kind::prop, 17, 61},
    {"level22wood2Shape", 2, Kind::prop, 10, 58},
    {"level23leftWoodenBlockShape", 3, Kind::prop, 139, 14},
    {"level23UpDownBlockShape", 1, Kind::prop, 30, 27},
    {"level27BottomBoxUpward", 1, Kind::prop, 29, 25},
    {"level27BottomBoxDownward", 1, Kind::prop, 29, 25},
    {"level27WedgeUpward", 1, Kind::prop, 29, 25},
    {"level27WedgeDownward", 1, Kind::prop, 29, 25},
    {"level27RopeShape", 5, Kind::prop, 27, 47},
    {"level27SpringShape", 6, Kind::prop, 43, 27},
    {"level29woodenFenceShape", 1, Kind::prop, 61, 69},
    {"level31slidingWoodShape", 2, Kind::prop, 69, 16},
    {"level11CornerShape", 1, Kind::prop, 23, 22},
    {"level18CornerShape", 1, Kind::prop, 22, 23},

    {"level2GroundShape", 10, Kind::terrain},
    {"level4TreeShape", 3, Kind::terrain},
    {"level6LeftGroundShape", 7, Kind::terrain},
    {"level6RightGroundWithFenceShape", 8, Kind::terrain},
    {"level6TreeShape", 13, Kind::terrain},
    {"level11GroundShape", 14, Kind::terrain},
    {"level13TopGroundShape", 15, Kind::terrain},
    {"level13BottomGroundShape", 17, Kind::terrain},
    {"level14GroundShape", 26, Kind::terrain},
    {"level14MiddleGroundShape", 6, Kind::terrain},
    {"level17LeftBericate", 9, Kind::terrain},
    {"level17RightBracket", 10, Kind::terrain},
    {"level18LeftGroundShape", 16, Kind::terrain},
    {"level18RightGroundShape", 31, Kind::terrain},
    {"level19leftGroundWithHouseShape", 7, Kind::terrain},
    {"level19RightTopGroundShape", 18, Kind::terrain},
    {"level19RightBottomGroundShape", 13, Kind::terrain},
    {"level23GroundShape", 19, Kind::terrain},
    {"level23GroundRightMiddleShape", 13, Kind::terrain},
    {"level23soilUpShape", 8, Kind::terrain},
    {"level24soilShape", 17, Kind::terrain},
    {"level25BracketShape", 5, Kind::terrain},
    {"level25PipeShape", 6, Kind::terrain},
    {"level25DollarShape", 7, Kind::terrain},
    {"level26CombatShape", 5, Kind::terrain},
    {"level27highBoderShape", 52, Kind::terrain},
    {"level27lowBorderShape", 57, Kind::terrain},
    {"level29roundSteelShape", 6, Kind::terrain},
    {"level30houseRoofShape", 6, Kind::terrain},
    {"level30PipeUpShape", 5, Kind::terrain},
    {"level30PipeDownShape", 7, Kind::terrain},
    {"level31insideSteelLeftShape", 10, Kind::terrain},
    {"level31insideSteelRightShape", 3, Kind::terrain},
    {"level31outsideSteelShape", 18, Kind::terrain},
    {"level32GroundShape", 15, Kind::terrain},
    {"level32TreeShape", 10, Kind::terrain},
    {"level32houseLeftShape", 6, Kind::terrain},
    {"level32houseRightShape", 3, Kind::terrain},
    {"level32houseTargetStageShape", 3, Kind::terrain},
    {"level33leftPipeUpperShape", 4, Kind::terrain},
    {"level33leftPipeLowerShape", 6, Kind::terrain},
    {"level33rightPipeUpperShape", 3, Kind::terrain},
    {"level33rightPipeLowerShape", 2, Kind::terrain},
    {"level34LeftTopGroundShapeWithPillar", 7, Kind::terrain},
    {"level34LeftMiddleGroundShape", 7, Kind::terrain},
    {"level34LeftBottomGroundShape", 19, Kind::terrain},
    {"level34LeftSteelWithGround", 2, Kind::terrain},
    {"level34middleSteelWithSurfaceShape", 6, Kind::terrain},
    {"level34rightSteelWithSurfaceShape", 8, Kind::terrain},
    {"level34rightGroundSurfaceShape", 4, Kind::terrain},
    {"level35TopLeftGroundShape", 13, Kind::terrain},
    {"level35TopRightGroundShape", 4, Kind::terrain},
    {"level35BottomLeftGroundShape", 6, Kind::terrain},
    {"level35BottomRightGroundShape", 11, Kind::terrain},
    {"level35HouseShape", 4, Kind::terrain},
    {"level35FenceShape", 6, Kind::terrain},
    {"level36TopGroundSurfaceShape", 5, Kind::terrain},
    {"level36BottomGroundSurfaceShape", 9, Kind::terrain},
    {"level37GroundShapeWithPillar", 4, Kind::terrain},
    {"level37SpringShape", 2, Kind::terrain},
    {"level38LeftGroundShape", 8, Kind::terrain},
    {"level38RightGroundShape", 40, Kind::terrain},
    {"level39GroundHoleShape", 41, Kind::terrain},
    {"level39GroundSmallTopShape", 1, Kind::terrain},
    {"level39GroundSmallMiddleShape", 1, Kind::terrain},
    {"level39GroundSmallBottomShape", 1, Kind::terrain},
    {"level39TopStopShape", 1, Kind::terrain},
    {"level39LedgeStopShape", 1, Kind::terrain},
    {"level40GroundHShape", 9, Kind::terrain},
    {"level40GroundUShape", 4, Kind::terrain},
    {"level40GroundWithHoleShape", 36, Kind::terrain},
};

// Gives null for an unknown stem, which the caller must check before using the result. The pointer
// goes into the constant table and stays valid.
const FamilySpec* findFamily(const std::string& stem) {
  for (const auto& f : kFamilies)
    if (stem == f.stem) return &f;
  return nullptr;
}

// These two families name their outlines after parts, such as head and leg, instead of numbering
// them. They are also excused from the exact fit and from the vertex count, which their given
// shapes do not meet throughout.
bool namedByPart(const std::string& stem) { return stem == "pagri" || stem == "pagri2"; }

const OutlineLibrary& library() { return OutlineLibrary::get(); }

TEST(OutlineLibrary, EveryFamilyHasItsSizeAndNumberedNames) {
  for (const auto& [stem, names] : library().families()) {
    const FamilySpec* spec = findFamily(stem);
    // Has to be an ASSERT, since spec is dereferenced on the next line.
    ASSERT_NE(spec, nullptr) << "the library holds an unknown family " << stem;
    EXPECT_EQ(names.size(), spec->size) << stem;
    if (namedByPart(stem)) continue;
    // The first outline carries the bare stem and numbering starts at 2: targetShape with seven
    // outlines runs targetShape, targetShape2 and so on to targetShape7.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], i == 0 ? stem : stem + std::to_string(i + 1)) << stem;
  }
}

TEST(OutlineLibrary, HoldsEveryFigureAndPropFamily) {
  for (const auto& f : kFamilies) {
    if (f.kind != Kind::terrain) {
      EXPECT_TRUE(library().hasFamily(f.stem)) << f.stem;
    }
  }
}

TEST(OutlineLibrary, StandardFigureSetsAreExact) {
  // The coordinates are whole numbers, which a double holds exactly, so they can be compared
  // without a tolerance.
  const std::map<std::string, Outline> standard = {
      {"pagri", {-17, -10, -5, -11, -2, -2, -10, -2, -15, -4}},
      {"head", {-5, -11, -1, -19, 13, -20, 17, -18, 16, -3, 0, -1}},
      {"body", {0, -1, 11, -3, 17, 5, 15, 12, -3, 12}},
      {"leg", {4, 12, 10, 12, 16, 20, 0, 20}},
      {"pagri2", {-8, -7, -9, -8, -4, -8, -3, -5, -3, -1, -7, 0}},
      {"head2", {-2, -12, 5, -15, 10, -15, 13, -12, 12, -8, 12, -3, 6, -1, -2, -3}},
      {"body2", {0, -1, 5, 0, 10, -2, 12, 7, -2, 7}},
      {"leg2", {4, 7, 8, 7, 12, 13, 0, 13}},
  };
  for (const auto& [name, vertices] : standard) EXPECT_EQ(library().outline(name), vertices) << name;
  // The order counts as well as the names, because the vectors are compared element by element.
  EXPECT_EQ(library().family("pagri"), (std::vector<std::string>{"pagri", "head", "body", "leg"}));
  EXPECT_EQ(library().family("pagri2"), (std::vector<std::string>{"pagri2", "head2", "body2", "leg2"}));
}

TEST(OutlineLibrary, FiguresKeepTheirGivenVertexCounts) {
  // Only the leading outlines are listed: targetShape has seven, of which the first four are fixed
  // here.
  const std::map<std::string, std::vector<size_t>> counts = {
      {"targetShape", {3, 4, 4, 5}},
      {"targetMediumShape", {7, 6, 4, 4, 3, 7, 4}},
  };
  for (const auto& [stem, expected] : counts) {
    const auto& names = library().family(stem);
    // Keeps names[i] below within bounds if a family has become shorter.
    ASSERT_GE(names.size(), expected.size()) << stem;
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(library().outline(names[i]).size() / 2, expected[i]) << names[i];
  }
}

// The extent of a family's outlines taken together.
struct Extent {
  // The limits start the wrong way round, so the first vertex replaces all four.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
};

Extent extentOf(const std::string& stem) {
  Extent e;
  for (const auto& name : library().family(stem)) {
    const Outline& o = library().outline(name);
    // Steps by two because x and y alternate; a list of odd length would be read past its end.
    for (size_t i = 0; i < o.size(); i += 2) {
      e.minX = std::min(e.minX, o[i]), e.maxX = std::max(e.maxX, o[i]);
      e.minY = std::min(e.minY, o[i + 1]), e.maxY = std::max(e.maxY, o[i + 1]);
    }
  }
  return e;
}

// A figure or prop body is placed by its carrier's centre, so outlines made
// for another size would leave the picture or shrink inside it. The two
// standard sets are kept as given: head2 reaches half a pixel past the small
// image's right edge.
TEST(OutlineLibrary, FigureAndPropOutlinesLieOnTheirCarriers) {
  for (const auto& f : kFamilies) {
    if (f.kind == Kind::terrain) continue;
    const Extent e = extentOf(f.stem);
    if (!namedByPart(f.stem)) {
      // Takes the farther reach to either side of the centre, as the carrier extends half its size
      // each way. A figure 35 wide may reach 17.5 left or right.
      EXPECT_LE(std::max(-e.minX, e.maxX), f.width / 2) << f.stem;
      EXPECT_LE(std::max(-e.minY, e.maxY), f.height / 2) << f.stem;
    }
    // Guards against outlines drawn for a smaller picture. For pagri, y runs from -20 to 20, and
    // those 40 pixels are above the required 0.75 * 43 = 32.25.
    EXPECT_GE(e.maxY - e.minY, 0.75 * f.height) << f.stem;
    // Figures without the ear leave that side of their image free.
    if (f.kind == Kind::prop) {
      EXPECT_GE(e.maxX - e.minX, 0.75 * f.width) << f.stem;
    }
  }
}

// A figure stands on its feet: its lowest outline point is the bottom of the
// picture, or it would sink into the ground or hover above it.
TEST(OutlineLibrary, FiguresReachTheBottomOfTheirImage) {
  for (const auto& f : kFamilies) {
    if (f.kind == Kind::figure) {
      // The tolerance is fully used by pagri2: its leg2 ends at y 13 while half of the height 30
      // is 15. A tighter limit would reject that set.
      EXPECT_NEAR(extentOf(f.stem).maxY, f.height / 2, 2.0) << f.stem;
    }
  }
}

// Box2D takes the convex hull of what it is given: a figure or prop outline
// must come through whole, one piece per outline and not a vertex dropped.
// The standard sets are kept as given, with one vertex each lying slightly
// inside in pagri2, head2 and body2.
class OutlineBodies : public EngineFixture {};

TEST_F(OutlineBodies, EveryFamilyBuildsOneBodyOfItsOutlines) {
  double x = 0;
  for (const auto& [stem, names] : library().families()) {
    // Zero-size carriers do for every kind, since the outlines are given relative to the centre
    // and need no picture. Terrain goes through this test too.
    auto carrier = engine::Rect::create(x += 200, 0, 0, 0);
    engine::BodyDef def;
    // Box2D computes a mass from the fixtures of dynamic bodies only; with any other type the mass
    // check at the end would read 0.
    def.type = engine::BodyType::Dynamic;
    size_t vertices = 0;
    for (const auto& name : names) {
      def.parts.push_back({.shape = engine::BodyPart::Shape::Polygon, .outline = library().outline(name)});
      // Counts the vertices handed over, two numbers each, to compare with what Box2D kept.
      vertices += library().outline(name).size() / 2;
    }
    b2Body* body = engine::internal::rawBody(eng().physics().addBody(carrier, def));
    size_t pieces = 0, built = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext(), ++pieces) {
      // Must come before the cast below, which is valid only for a polygon shape.
      ASSERT_EQ(f->GetType(), b2Shape::e_polygon) << stem;
      built += static_cast<size_t>(static_cast<const b2PolygonShape*>(f->GetShape())->m_count);
    }
    EXPECT_EQ(pieces, names.size()) << stem;
    if (!namedByPart(stem)) {
      // Box2D's hull leaves out points that lie inside it and merges points that nearly coincide,
      // so a smaller sum means that a shape was changed on the way.
      EXPECT_EQ(built, vertices) << stem;
    }
    // A dynamic body built from real areas must weigh something.
    EXPECT_GT(body->GetMass(), 0) << stem;
  }
}

struct BadOutline {
  // Becomes part of the test's name, so it must be unique and made of letters and digits only.
  const char* label;
  const char* json;
  const char* outline;  // the outline the error must name
  const char* problem;  // a part of the error's reason
  // ctest lists the case by its label, not its bytes.
  friend void PrintTo(const BadOutline& c, std::ostream* os) { *os << c.label; }
};

// Each row breaks one rule. Nine vertices are one more than Box2D's usual limit of eight. In
// CounterClockwise the first box is sound and the second goes down before it goes right, so the
// error must name box2. In Concave the dent is the point (10, 5), the fourth when counted from 1.
// DuplicatedName gets its clash from numbering: the second outline of fence is called fence2,
// which the file also uses as a family.
const BadOutline kBadOutlines[] = {
    {"TwoVertices", R"({"sliver": [[0, 0, 10, 0]]})", "sliver", "has 2 vertices"},
    {"NineVertices",
     R"({"nonagon": [[0, -10, 6.4, -7.7, 9.8, -1.7, 8.7, 5, 3.4, 9.4, -3.4, 9.4, -8.7, 5, -9.8, -1.7, -6.4, -7.7]]})",
     "nonagon", "has 9 vertices"},
    {"CounterClockwise", R"({"box": [[0, 0, 20, 0, 20, 20, 0, 20], [0, 0, 0, 10, 10, 10, 10, 0]]})", "box2",
     "does not run clockwise"},
    {"Concave", R"({"notch": [[0, 0, 20, 0, 20, 20, 10, 5, 0, 20]]})", "notch", "not convex at vertex 4"},
    {"Degenerate", R"({"blade": [[0, 0, 60, 0, 30, 0.02]]})", "blade", "degenerate"},
    {"TwoVerticesOnOneSpot", R"({"step": [[0, 0, 0.2, 0, 20, 0, 20, 20, 0, 20]]})", "step",
     "vertices 1 and 2 on one spot"},
    {"NotANumber", R"({"post": [[0, 0, "ten", 0, 10, 10]]})", "post", "list of numbers"},
    {"DuplicatedName", R"({"fence": [[0, 0, 9, 0, 9, 9], [0, 0, 9, 0, 9, 9]], "fence2": [[0, 0, 9, 0, 9, 9]]})",
     "fence2", "defined twice"},
};

class BadFile : public ::testing::TestWithParam<BadOutline> {
 protected:
  void SetUp() override {
    // The process id keeps cases that run at the same time in separate processes out of each
    // other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("gorvanta-outlines-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same id may have left, since any extra file would be
    // loaded too.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_P(BadFile, IsRejectedNamingFileAndOutline) {
  const BadOutline& bad = GetParam();
  // A sound file beside the bad one shows that only the bad file is blamed.
  std::ofstream(folder_ / "a_good.json") << R"({"crate": [[-5, -5, 5, -5, 5, 5, -5, 5]]})";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before load reads it.
  std::ofstream(folder_ / "bad.json") << bad.json;
  try {
    OutlineLibrary::load(folder_.string());
    // Reached only if load returns normally; without it an accepted file would pass the test.
    FAIL() << "the library accepted " << bad.json;
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
    // The quotes are part of the search, so naming box2 would not count as naming box.
    EXPECT_NE(message.find("\"" + std::string(bad.outline) + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(bad.problem), std::string::npos) << message;
  }
}

// The label names each case, so a failure reads as Concave or Degenerate and not as a bare index.
INSTANTIATE_TEST_SUITE_P(OutlineLoad, BadFile, ::testing::ValuesIn(kBadOutlines),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
