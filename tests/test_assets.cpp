// The generated assets: every file the game loads exists at its exact size
// (and twice that for @2x), the pictures agree with the tap areas and level
// data they are drawn for, and the sounds are well-formed files.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both roots are fixed when the test is built. kAssets holds the finished pictures and sounds, and
// its parent folder is also where the AssetGenerator fixture looks for the tool. kSource gives the
// level data, outlines and format text that the assets are held against.
const fs::path kAssets = GORVANTA_ASSET_DIR;
const fs::path kSource = GORVANTA_SOURCE_DIR;

std::string retina(const std::string& name) {
  return name.substr(0, name.rfind('.')) + "@2x" + name.substr(name.rfind('.'));
}

// Channels are kept as int, not bytes, so that sums and differences such as ground.b + 30 cannot
// wrap at 255.
struct Rgba {
  int r, g, b, a;
  // Weights red, green and blue 3:6:1 in whole numbers: white gives 2550 / 10 = 255, pure green
  // 1530 / 10 = 153. Alpha plays no part, so a clear pixel still has the luminance of its stored
  // colour.
  int luminance() const { return (r * 3 + g * 6 + b) / 10; }
  // The spread between the strongest and the weakest channel: 0 for a grey, 140 for (200, 120,
  // 60).
  int saturation() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

// A loaded PNG in RGBA32, read in stage units at its scale.
class Picture {
 public:
  // A file that cannot be loaded or converted leaves surface_ null and is reported through ok()
  // alone. The other methods dereference the surface unchecked, so assert ok() before using them.
  // Converting to RGBA32 gives four bytes a pixel in the order r, g, b, a, whatever format the PNG
  // was stored in; raw() relies on that.
  explicit Picture(const fs::path& file, double scale = 1) : scale_(scale) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (raw == nullptr) return;
    surface_.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
    // The conversion made a surface of its own, so the loaded one has to be released here.
    SDL_FreeSurface(raw);
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // Takes pixels of the file, not stage points, and ignores the scale. Rows are stepped by pitch
  // because SDL may pad them beyond width * 4. Nothing checks the range, so x and y must lie
  // inside the picture.
  Rgba raw(int x, int y) const {
    const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // The pixel under stage point (x, y).
  Rgba at(double x, double y) const {
    // With scale 2 the stage point (141.25, 225) is read at pixel (282, 450), with scale 1 at
    // (141, 225). One set of stage coordinates thus serves a picture and its @2x version.
    return raw(static_cast<int>(std::floor(x * scale_)), static_cast<int>(std::floor(y * scale_)));
  }
  // Coverage of a rectangle given in file pixels. A fully opaque pixel adds 255, so callers write
  // their limits as 255L times a number of pixels. The rectangle must lie inside the picture.
  long alpha_sum(int x0, int y0, int w, int h) const {
    long sum = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) sum += raw(x, y).a;
    return sum;
  }
  // Copies pixel by pixel through raw() instead of taking the surface's memory whole, so row
  // padding never takes part when two pictures are compared. The size is not part of the result.
  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        const Rgba c = raw(x, y);
        out.insert(out.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                               static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
      }
    return out;
  }

 private:
  struct Free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  // Owning the surface through a unique_ptr makes Picture movable but not copyable, so one surface
  // is never freed twice.
  std::unique_ptr<SDL_Surface, Free> surface_;
  double scale_;
};

// A file that cannot be opened gives an empty vector and no error; it is left to the checks on the
// content to notice.
std::vector<std::uint8_t> read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The files come in whatever order the directory yields them, so callers must not depend on level
// order. A source without levels/data makes the iterator throw.
std::vector<fs::path> level_files(const fs::path& source) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(source / "levels" / "data")) {
    const std::string stem = e.path().stem().string();
    // Accepts "level12" but neither "catalogue" nor "level12b". The length test is needed because
    // for a bare "level" the digit search starts at the end of the string and finds nothing to
    // object to.
    const bool numbered =
        stem.size() > 5 && stem.rfind("level", 0) == 0 && stem.find_first_not_of("0123456789", 5) == std::string::npos;
    if (numbered && e.path().extension() == ".json") files.push_back(e.path());
  }
  return files;
}

// ---------------------------------------------------------------- sizes

struct Sized {
  std::string name;
  int w, h;
  // False means that a @2x version must not exist, not merely that it goes unchecked.
  bool retina = true;
};

// Joins a fixed table with names worked out from the level data, so a new level brings its card
// and its background into the check without an edit here.
std::vector<Sized> every_fixed_image() {
  std::vector<Sized> list = {
      {"main_menu_iphone.png", 480, 320},
      {"nextLevelSwitch.png", 480, 320},
      {"settings_iphone.png", 480, 320},
      {"level-settings-ON.png", 113, 33},
      {"level-settings-OFF.png", 113, 33},
      {"level-settings-Normal.png", 113, 33},
      {"level-settings-Easy.png", 113, 33},
      {"level_select_img_bg.png", 480, 320},
      {"level_select_img_locked.png", 301, 213},
      {"level_point.png", 61, 59},
      {"chooser_previous.png", 24, 48},
      {"chooser_next.png", 24, 48},
      {"offstage_marker.png", 14, 10},
      {"star_on.png", 44, 44},
      {"star_off.png", 44, 44},
      {"space.png", 28, 36},
      {"shooter.png", 32, 50},
      {"grass.png", 480, 32},
      {"arrow-power.png", 250, 61},
      {"arrow-outline.png", 250, 61},
      {"arrow-mask.png", 250, 61},
      {"target.png", 35, 43},
      {"target-Medium.png", 29, 37},
      {"target-small.png", 25, 30},
      {"target-small-2.png", 22, 23},
      {"potato.png", 9, 10},
      {"explosion.png", 1024, 1024, false},
      {"level_completed_iphone.png", 480, 320},
      {"all_levels_completed.png", 480, 320},
      {"level_failed_iphone.png", 480, 320},
      {"gamepaused_iphone.png", 480, 320},
      {"levelRestartOnClick.png", 480, 320},
      {"levelMainMenuOnClick.png", 480, 320},
  };
  for (int d = 0; d <= 9; ++d) {
    list.push_back({"o" + std::to_string(d) + ".png", 28, 36});
    list.push_back({"y" + std::to_string(d) + ".png", 30, 38});
  }
  // A card for every level of the catalogue.
  std::ifstream catalogue(kSource / "levels" / "data" / "catalogue.json");
  // The number of entries at the top of the catalogue is taken as the number of levels, and cards
  // are numbered from 1 without gaps. Backgrounds below follow the level files that exist instead,
  // so the two counts need not agree.
  const size_t levels = nlohmann::json::parse(catalogue).size();
  for (size_t n = 1; n <= levels; ++n) list.push_back({"level_select_img_" + std::to_string(n) + ".png", 301, 213});
  for (const auto& file : level_files(kSource)) list.push_back({file.stem().string() + ".png", 480, 320});
  return list;
}

// The ASSERTs leave just this helper, so the caller's loop goes on and one run reports all the
// pictures that fail. They also guard width() and height(), which need a loaded surface.
void expect_sized(const fs::path& dir, const Sized& s) {
  SCOPED_TRACE(s.name);
  const Picture plain(dir / s.name);
  ASSERT_TRUE(plain.ok()) << "missing or unreadable";
  EXPECT_EQ(plain.width(), s.w);
  EXPECT_EQ(plain.height(), s.h);
  const fs::path twice = dir / retina(s.name);
  // Returns before the @2x checks, which would otherwise demand the very file that must be absent.
  if (!s.retina) {
    EXPECT_FALSE(fs::exists(twice)) << "has no @2x version";
    return;
  }
  const Picture big(twice);
  ASSERT_TRUE(big.ok()) << "missing @2x";
  EXPECT_EQ(big.width(), s.w * 2);
  EXPECT_EQ(big.height(), s.h * 2);
}

TEST(AssetFiles, EveryImageHasItsExactSizeAndTwiceThatAt2x) {
  for (const Sized& s : every_fixed_image()) expect_sized(kAssets, s);
}

// Checks presence only, for the plain file. It covers the pictures that levels bring along
// themselves and that the fixed table does not list.
TEST(AssetFiles, EveryImageALevelNamesExists) {
  for (const auto& file : level_files(kSource)) {
    const auto level = nlohmann::json::parse(std::ifstream(file));
    for (const auto& o : level["objects"]) {
      if (o.value("type", "") != "image") continue;
      SCOPED_TRACE(file.filename().string());
      EXPECT_TRUE(fs::exists(kAssets / o["file"].get<std::string>())) << o["file"];
    }
  }
}

// ---------------------------------------------------------------- pictures

TEST(AssetPictures, LevelOneBackgroundPaintsItsGroundUnderTheSky) {
  // The same stage points are read in both files, so a @2x background drawn at the wrong scale or
  // offset shows up as the wrong colour.
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    const Picture bg(kAssets / (scale > 1 ? "level1@2x.png" : "level1.png"), scale);
    ASSERT_TRUE(bg.ok());
    const Rgba ground = bg.at(240, 280);  // inside the ground rect (y 250..300)
    EXPECT_EQ(ground.a, 255);
    EXPECT_GT(ground.r, ground.b + 30) << "earth is brown";
    EXPECT_GE(ground.r, ground.g);
    const Rgba sky = bg.at(240, 30);
    EXPECT_GT(sky.b, sky.r + 30) << "sky is blue";
  }
}

TEST(AssetPictures, TreeCrownsCoverTheirBodiesAndNoMore) {
  // Level 9's crown is a circle of radius 40 about (188, 132) standing in
  // the sky; its upper half is looked at, above the boughs.
  const Picture bg(kAssets / "level9.png");
  ASSERT_TRUE(bg.ok());
  constexpr double kPi = 3.14159265358979323846;
  // Nine directions from pi to 2 pi. Since y grows downwards, the sine is zero or negative there,
  // which is the upper half. Step 4 points straight up and reads leaves at (188, 106) and sky at
  // (188, 86), radii 26 and 46 on either side of the crown's edge at 40.
  for (int step = 0; step <= 8; ++step) {
    const double a = kPi + kPi * step / 8, dx = std::cos(a), dy = std::sin(a);
    SCOPED_TRACE(step);
    const Rgba leaf = bg.at(188 + 26 * dx, 132 + 26 * dy), sky = bg.at(188 + 46 * dx, 132 + 46 * dy);
    EXPECT_GT(leaf.g, leaf.r + 20) << "leaves inside the crown";
    EXPECT_GT(leaf.g, leaf.b);
    EXPECT_GT(sky.b, sky.g) << "sky just outside it";
  }
}

TEST(AssetPictures, ChooserCardsShowTheirLevelDownToTheFrame) {
  // The card's picture ends 16 px above its bottom; the game's button bar
  // (dark blue-grey) is not painted on a card, the level's ground is.
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    const Picture card(kAssets / ("level_select_img_" + std::to_string(level) + ".png"));
    ASSERT_TRUE(card.ok());
    // Six rows of 66 samples, x 20 to 280 in steps of 4, make 396, so fewer than 99 may look like
    // the bar. The allowance of a quarter leaves room for dark bluish spots in a level's own
    // picture.
    int barLike = 0, seen = 0;
    for (int y = 192; y < 198; ++y)
      for (int x = 20; x < 281; x += 4, ++seen) {
        const Rgba c = card.raw(x, y);
        if (c.b > c.r + 15 && c.luminance() < 90) ++barLike;
      }
    EXPECT_LT(barLike, seen / 4);
  }
}

// Parts are flat lists x, y, x, y around the picture's centre. One point is tested for each part,
// so this shows that the figure reaches into all its parts, not that it fills them to the edge.
TEST(AssetPictures, FiguresFillTheirPhysicsOutlines) {
  struct Figure {
    const char* file;
    int w, h;
    std::vector<std::vector<int>> parts;  // the outlines, around the centre
  };
  const Figure figures[] = {
      {"target.png",
       35,
       43,
       {{-17, -10, -5, -11, -2, -2, -10, -2, -15, -4},
        {-5, -11, -1, -19, 13, -20, 17, -18, 16, -3, 0, -1},
        {0, -1, 11, -3, 17, 5, 15, 12, -3, 12},
        {4, 12, 10, 12, 16, 20, 0, 20}}},
      {"target-small.png",
       25,
       30,
       {{-8, -7, -9, -8, -4, -8, -3, -5, -3, -1, -7, 0},
        {-2, -12, 5, -15, 10, -15, 13, -12, 12, -8, 12, -3, 6, -1, -2, -3},
        {0, -1, 5, 0, 10, -2, 12, 7, -2, 7},
        {4, 7, 8, 7, 12, 13, 0, 13}}},
  };
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.file);
    const Picture pic(kAssets / f.file);
    ASSERT_TRUE(pic.ok());
    for (const auto& part : f.parts) {
      double cx = 0, cy = 0;
      for (std::size_t i = 0; i < part.size(); i += 2) cx += part[i], cy += part[i + 1];
      // Half the list's length is the number of corners, and their mean lies inside any convex
      // part. The last part of target.png averages to (7.5, 16), which from the centre (17.5,
      // 21.5) is the picture point (25, 37.5).
      cx /= part.size() / 2.0, cy /= part.size() / 2.0;
      EXPECT_EQ(pic.at(f.w / 2.0 + cx, f.h / 2.0 + cy).a, 255) << "part centred at " << cx << "," << cy;
    }
    EXPECT_EQ(pic.raw(0, f.h - 1).a, 0) << "bottom left is outside every part";
    EXPECT_EQ(pic.raw(f.w - 1, 0).a, 0) << "top right is outside every part";
  }
}

TEST(AssetPictures, ArrowPowerOutlineAndMaskShareOneShape) {
  const Picture power(kAssets / "arrow-power.png"), outline(kAssets / "arrow-outline.png"),
      mask(kAssets / "arrow-mask.png");
  ASSERT_TRUE(power.ok() && outline.ok() && mask.ok());
  // Shaft middle, head middle, and the empty corners.
  for (const auto& [x, y] : {std::pair{100, 30}, std::pair{215, 30}}) {
    // The three pictures are probed at the same pixels: where the power arrow is solid, the
    // outline must be clear and the mask white. A shape shifted in one of them breaks the
    // agreement.
    EXPECT_EQ(power.raw(x, y).a, 255);
    EXPECT_EQ(outline.raw(x, y).a, 0) << "the outline is hollow";
    EXPECT_GT(mask.raw(x, y).luminance(), 240);
  }
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{247, 58}, std::pair{100, 55}}) {
    EXPECT_EQ(power.raw(x, y).a, 0);
    // Outside the arrow the mask is opaque black, not transparent, so its shape is told by
    // brightness and not by alpha.
    EXPECT_EQ(mask.raw(x, y).a, 255) << "the mask is opaque everywhere";
    EXPECT_LT(mask.raw(x, y).luminance(), 15);
  }
  // Without this an entirely empty outline picture would pass the hollow checks above. Yellow is
  // red plus green, hence the comparison of the green channel that follows.
  EXPECT_GT(outline.alpha_sum(0, 0, 250, 61), 0);
  // Red on the left, yellow on the right.
  EXPECT_GT(power.raw(240, 30).g, power.raw(20, 30).g + 80);
}

TEST(AssetPictures, DigitsAreDistinctGlyphsOnTransparency) {
  for (const char* set : {"o", "y"}) {
    // Starts afresh for each set, so digits are compared within "o" and within "y", not across the
    // two.
    std::set<std::vector<std::uint8_t>> seen;
    for (int d = 0; d <= 9; ++d) {
      const std::string name = set + std::to_string(d) + ".png";
      SCOPED_TRACE(name);
      const Picture pic(kAssets / name);
      ASSERT_TRUE(pic.ok());
      EXPECT_EQ(pic.raw(0, 0).a, 0);
      EXPECT_EQ(pic.raw(pic.width() - 1, pic.height() - 1).a, 0);
      // Asks for the coverage of at least 150 opaque pixels, so a blank or nearly blank glyph
      // fails even though it would be distinct.
      EXPECT_GT(pic.alpha_sum(0, 0, pic.width(), pic.height()), 255L * 150);
      EXPECT_TRUE(seen.insert(pic.bytes()).second) << "same picture as another digit";
    }
  }
  const Picture space(kAssets / "space.png");
  ASSERT_TRUE(space.ok());
  // The rectangle is the whole picture, so a sum of 0 means that no pixel shows at all.
  EXPECT_EQ(space.alpha_sum(0, 0, 28, 36), 0);
}

TEST(AssetPictures, SwitchLightsTheChosenHalf) {
  struct Case {
    const char* file;
    bool right_lit;
    bool red;  // the lit half is red (sound or music off)
  };
  for (const Case& c :
       {Case{"level-settings-ON.png", true, false}, Case{"level-settings-OFF.png", false, true},
        Case{"level-settings-Normal.png", true, false}, Case{"level-settings-Easy.png", false, false}}) {
    SCOPED_TRACE(c.file);
    const Picture pic(kAssets / c.file);
    ASSERT_TRUE(pic.ok());
    // Sample away from the labels: a quarter of the way down each half.
    const int y = pic.height() / 5 + 1;
    // For the 113 by 33 switch this reads row 7 at x 14 and x 98. The lit half is then told from
    // the dim one by saturation, so the check holds for either colour of light.
    const Rgba left = pic.raw(pic.width() / 8, y), right = pic.raw(pic.width() * 7 / 8, y);
    const Rgba lit = c.right_lit ? right : left, dim = c.right_lit ? left : right;
    EXPECT_GT(lit.saturation(), dim.saturation() + 50);
    if (c.red) {
      EXPECT_GT(lit.r, lit.g + 60);
    }
  }
}

TEST(AssetPictures, OverlaysDarkenTheStageAndDrawButtonsOnTheirTapAreas) {
  struct Tap {
    int x, y, w, h;
  };
  struct Case {
    const char* file;
    std::vector<Tap> buttons;
  };
  // Tap areas are x, y, width and height in stage units, so the same numbers fit both scales.
  const Case cases[] = {
      {"level_completed_iphone.png", {{140, 210, 110, 30}, {258, 210, 110, 30}}},
      {"all_levels_completed.png", {{258, 210, 110, 30}}},
      {"level_failed_iphone.png", {{150, 212, 85, 25}, {258, 212, 110, 25}}},
      {"gamepaused_iphone.png", {{145, 210, 90, 30}, {255, 210, 125, 30}}},
      {"levelRestartOnClick.png", {{145, 195, 180, 30}, {175, 230, 100, 30}}},
      {"levelMainMenuOnClick.png", {{140, 195, 170, 30}, {170, 230, 110, 30}}},
  };
  for (const Case& c : cases) {
    for (const double scale : {1.0, 2.0}) {
      SCOPED_TRACE(std::string(c.file) + " x" + std::to_string(static_cast<int>(scale)));
      const Picture pic(kAssets / (scale > 1 ? retina(c.file) : std::string(c.file)), scale);
      ASSERT_TRUE(pic.ok());
      const Rgba corner = pic.at(2, 2);
      EXPECT_GT(corner.a, 80) << "the stage is darkened";
      EXPECT_LT(corner.a, 230) << "but still shows through";
      EXPECT_LT(corner.luminance(), 30);
      // For the area {140, 210, 110, 30} the left edge is read at (141.25, 225) and (137, 225),
      // the top edge at (195, 211.25) and (195, 207). A button drawn a few pixels off its tap area
      // puts one of these points on the wrong side of the rim. The right and bottom edges are not
      // read.
      for (const Tap& t : c.buttons) {
        SCOPED_TRACE("button at " + std::to_string(t.x) + "," + std::to_string(t.y));
        // The dark rim lies just inside the tap area, the bright panel just outside.
        EXPECT_LT(pic.at(t.x + 1.25, t.y + t.h / 2.0).luminance(), 100);
        EXPECT_GT(pic.at(t.x - 3, t.y + t.h / 2.0).luminance(), 150);
        EXPECT_LT(pic.at(t.x + t.w / 2.0, t.y + 1.25).luminance(), 100);
        EXPECT_GT(pic.at(t.x + t.w / 2.0, t.y - 3).luminance(), 150);
      }
    }
  }
}

TEST(AssetPictures, PlayButtonTiltsCounterClockwise) {
  // Turned -2 degrees about its centre (349.5, 191.5), the button's top edge
  // is near y 152 at its right end and near y 158 at its left end.
  const Picture menu(kAssets / "main_menu_iphone.png");
  ASSERT_TRUE(menu.ok());
  // Both points have the same y on purpose: the edge is above the right one and below the left
  // one. A level button, or one tilted the other way, could not satisfy both checks.
  EXPECT_LT(menu.at(420, 154).luminance(), 100);
  EXPECT_GT(menu.at(267, 154).luminance(), 150);
}

TEST(AssetPictures, ExplosionFramesStayInsideTheirCellsAndFadeOut) {
  const Picture sheet(kAssets / "explosion.png");
  ASSERT_TRUE(sheet.ok());
  std::vector<long> cover;
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    // The sheet is four by four cells of 256 px, read row by row: i = 5, the sixth frame, starts
    // at (256, 256).
    const int x0 = (i % 4) * 256, y0 = (i / 4) * 256;
    for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{254, 1}, std::pair{1, 254}, std::pair{254, 254}}) {
      EXPECT_EQ(sheet.raw(x0 + dx, y0 + dy).a, 0);
    }
    cover.push_back(sheet.alpha_sum(x0, y0, 256, 256));
  }
  EXPECT_GT(sheet.raw(128, 128).a, 240) << "frame 1 is a solid flash";
  // Indexes count from 0, so this compares frame 6 with frame 1, and the next line frame 16 with
  // frame 10. Coverage is summed alpha, so both a smaller and a fainter cloud count as fading.
  EXPECT_GT(cover[5], cover[0]) << "the fireball grows";
  EXPECT_LT(cover[15], cover[9]) << "the smoke fades";
}

TEST(AssetPictures, GrassRisesFromItsSeamOverADarkBand) {
  const Picture grass(kAssets / "grass.png");
  ASSERT_TRUE(grass.ok());
  // The expected sum is the largest that four full rows can reach, so a single pixel that is not
  // fully opaque in rows 28 to 31 fails.
  EXPECT_EQ(grass.alpha_sum(0, 28, 480, 4), 255L * 480 * 4) << "solid below the ground line";
  EXPECT_LT(grass.raw(100, 30).luminance(), 120) << "dark green";
  EXPECT_GT(grass.alpha_sum(0, 12, 480, 1), 255L * 40) << "blades stand above the seam";
  EXPECT_LT(grass.alpha_sum(0, 0, 480, 1), 255L * 480 / 2) << "the top is mostly clear";
}

// ---------------------------------------------------------------- sounds

struct Wav {
  // Zero channels is how parse_wav reports a file it could not read; callers must test it before
  // dividing by it.
  int channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

Wav parse_wav(const std::vector<std::uint8_t>& b) {
  // The bytes are little-endian. The top byte is widened to unsigned before the shift, as a byte
  // of 0x80 or more would otherwise be moved into the sign bit of an int.
  auto u32 = [&](std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24; };
  auto u16 = [&](std::size_t at) { return b[at] | b[at + 1] << 8; };
  Wav w;
  // 44 bytes is the smallest header: 12 for RIFF, 24 for the format chunk and 8 for the head of
  // the data chunk. The RIFF size leaves out its own first 8 bytes, so a file of 1044 bytes must
  // state 1036; a file cut short is refused here.
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE" || u32(4) + 8 != b.size()) {
    return w;
  }
  // Walks the chunks by their stated sizes and passes over ids it does not know, so extra chunks
  // before or after the sound do no harm.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const std::uint32_t size = u32(at + 4);
    // Format tag 1 is plain PCM. Any other tag leaves channels at 0, and the file counts as
    // unreadable.
    if (id == "fmt " && u16(at + 8) == 1) {
      w.channels = u16(at + 10), w.rate = static_cast<int>(u32(at + 12)), w.bits = u16(at + 22);
    } else if (id == "data" && at + 8 + size <= b.size()) {
      // Samples are taken as 16 bits each and stay interleaved, so the vector holds channels times
      // as many entries as there are moments in time.
      for (std::size_t i = at + 8; i + 1 < at + 8 + size; i += 2)
        w.samples.push_back(static_cast<std::int16_t>(u16(i)));
    }
    // RIFF chunks are padded to an even length: one of 7 bytes takes 8 + 7 + 1 = 16 bytes. Without
    // the pad byte the next id would be read one byte early.
    at += 8 + size + (size & 1);
  }
  return w;
}

TEST(AssetSounds, EffectsArePcmWavesOfTheirLength) {
  struct Case {
    const char* file;
    double min_s, max_s;
  };
  for (const Case& c : {Case{"gunshot.wav", 0.2, 0.5}, Case{"explosion.wav", 1.2, 2.0}, Case{"level_won.wav", 1.5, 4.0},
                        Case{"level_lost.wav", 1.5, 4.0}}) {
    SCOPED_TRACE(c.file);
    const Wav w = parse_wav(read_file(kAssets / c.file));
    ASSERT_GT(w.channels, 0) << "not a PCM RIFF/WAVE file";
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.bits, 16);
    ASSERT_FALSE(w.samples.empty());
    // Divides by the channels because the samples are interleaved: 176400 samples in two channels
    // at 44100 Hz last 2 seconds.
    const double seconds = static_cast<double>(w.samples.size()) / w.channels / w.rate;
    EXPECT_GE(seconds, c.min_s);
    EXPECT_LE(seconds, c.max_s);
    int peak = 0;
    for (const auto s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 16000) << "loud enough to hear";
    // A last sample far from zero would be heard as a jump when the sound stops.
    EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 300) << "ends in silence, without a click";
  }
}

// Walks MPEG-1 Layer III frames from the first to the last byte.
struct Mp3Walk {
  // The bit rate limits start crossed over, so the first frame sets both. With no frames at all
  // they stay at 1000 and 0.
  bool whole = false;
  int frames = 0, rate = 0, min_kbps = 1000, max_kbps = 0;
};

// Follows the chain of frames, each header giving the distance to the next. A bad header returns
// early with whole still false. Empty input comes out whole with 0 frames, so callers must check
// the rate or the length as well.
Mp3Walk walk_mp3(const std::vector<std::uint8_t>& b) {
  // Indexed by the four bitrate bits of a Layer III header. The zeros at both ends, like the last
  // entry of the rates, mark values without a usable frame length and make the walk stop.
  static const int kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int rates[4] = {44100, 48000, 32000, 0};
  Mp3Walk w;
  std::size_t at = 0;
  if (b.size() > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
    // An ID3v2 size holds 7 bits in each of four bytes and leaves out the tag's own 10-byte
    // header: sizes 0, 0, 2, 1 mean 257, so the first frame is at byte 267.
    at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
  }
  while (at + 4 <= b.size()) {
    if (at + 128 == b.size() && b[at] == 'T' && b[at + 1] == 'A' && b[at + 2] == 'G') break;  // ID3v1
    // The mask drops the lowest bit, which only tells whether a checksum follows, so 0xfa and 0xfb
    // both pass.
    if (b[at] != 0xff || (b[at + 1] & 0xfe) != 0xfa) return w;                                // sync, MPEG-1, Layer III
    const int rate = rates[(b[at + 2] >> 2) & 3], bitrate = kbps[b[at + 2] >> 4];
    if (rate == 0 || bitrate == 0) return w;
    w.rate = rate;
    w.min_kbps = std::min(w.min_kbps, bitrate), w.max_kbps = std::max(w.max_kbps, bitrate);
    // The division must round down, as the padding bit makes up for the fraction. At 128 kbit/s
    // and 44100 Hz a frame has 417 bytes, or 418 when padded.
    at += 144 * bitrate * 1000 / rate + ((b[at + 2] >> 1) & 1);
    ++w.frames;
  }
  // A last frame that is cut short carries the position past the end of the file, so neither case
  // holds. The second case is the one left by the break at a closing tag of 128 bytes.
  w.whole = at == b.size() || at + 128 == b.size();
  return w;
}

TEST(AssetSounds, MusicLoopsAreWholeMp3StreamsOfTheirLength) {
  for (const char* file : {"main_menu_music.mp3", "during_gameplay_background.mp3"}) {
    SCOPED_TRACE(file);
    const Mp3Walk w = walk_mp3(read_file(kAssets / file));
    EXPECT_TRUE(w.whole) << "frames do not chain to the end of the file";
    EXPECT_EQ(w.rate, 44100);
    EXPECT_GE(w.min_kbps, 96);
    EXPECT_LE(w.max_kbps, 128);
    // An MPEG-1 Layer III frame holds 1152 samples for each channel, so 90 seconds need at least
    // 3446 frames.
    const double seconds = w.frames * 1152.0 / 44100;
    EXPECT_GE(seconds, 90.0) << "long enough not to be heard going round";
    EXPECT_LE(seconds, 120.0);
  }
}

// ---------------------------------------------------------------- the generator

// Runs the generator (built next to the game) on a small source tree.
class AssetGenerator : public ::testing::Test {
 protected:
  // Each test gets its own source tree with the real catalogue and outlines but no level files, so
  // the levels a test writes are the only ones there. The process id in the folder's name keeps
  // test programs running at once apart.
  void SetUp() override {
    tool_ = kAssets.parent_path() / "gorvanta-assetgen";
    // Skipping returns before dir_ is set, which is why TearDown, still run after a skip, checks
    // for an empty path.
    if (!fs::exists(tool_)) GTEST_SKIP() << "no generator at " << tool_;
    dir_ = fs::temp_directory_path() / ("gorvanta-assetgen-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "src" / "levels" / "data");
    fs::create_directories(dir_ / "src" / "rules" / "outlines");
    fs::copy_file(kSource / "levels" / "data" / "catalogue.json", dir_ / "src" / "levels" / "data" / "catalogue.json");
    for (const auto& e : fs::directory_iterator(kSource / "rules" / "outlines")) {
      fs::copy_file(e.path(), dir_ / "src" / "rules" / "outlines" / e.path().filename());
    }
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before
  // run() starts the tool. An existing file is replaced, and the folder must already be there.
  void write(const fs::path& relative, const std::string& text) { std::ofstream(dir_ / "src" / relative) << text; }
  // The arguments go through the shell as they stand, split at spaces. Both output streams land in
  // one log that each run overwrites, so read log() before the next run.
  int run(const std::string& args) {
    const std::string command = tool_.string() + " " + args + " >" + (dir_ / "log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    // Turns the wait status into the tool's own exit code; -1 stands for an end that was not a
    // normal exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string log() const {
    const auto b = read_file(dir_ / "log");
    return {b.begin(), b.end()};
  }

  fs::path tool_, dir_;
};

TEST_F(AssetGenerator, PaintsAnyLevelFromItsDataAndProvidesEveryImageItNames) {
  write("rules/outlines/test_ground.json",
        R"({"testHill": [[100, 0, 200, 0, 200, 60, 100, 60], [200, 0, 300, 30, 300, 60, 200, 60]]})");
  // Kept as a string of its own, with its closing comma, so that it can be cut out of the level
  // further down and leave valid JSON.
  const std::string none =
      R"({"type": "rect", "topLeft": [350, 150], "size": [60, 60], "art": "none", "body": {"type": "static"}},)";
  const std::string level = R"({"level": 7, "theme": "snow", "objects": [
    {"type": "anchor", "at": [0, 200], "body": {"type": "static", "family": "testHill"}},)" +
                            none + R"(
    {"type": "rect", "topLeft": [20, 120], "size": [40, 20], "art": "metal", "body": {"type": "static"}},
    {"type": "image", "file": "target.png", "size": [35, 43], "at": [400, 180]}
  ]})";
  write("levels/data/level7.json", level);
  const fs::path out = dir_ / "out";
  ASSERT_EQ(run("--source " + (dir_ / "src").string() + " --out " + out.string()), 0) << log();

  for (const Sized& s :
       {Sized{"level7.png", 480, 320}, Sized{"level_select_img_7.png", 301, 213}, Sized{"target.png", 35, 43}}) {
    expect_sized(out, s);
  }
  const Picture bg(out / "level7.png");
  ASSERT_TRUE(bg.ok());
  // Outline points count from the anchor at (0, 200). The first point is (150, 40) in the left
  // outline. The second is (280, 50) in the right one, whose sloping top is at 24 there, so it
  // lies below the slope.
  const Rgba hill = bg.at(150, 240), slope = bg.at(280, 250);  // inside each outline of the family
  EXPECT_GT(hill.r, hill.b) << "soil, not snowy sky";
  EXPECT_GT(slope.r, slope.b);
  // The middle of the metal piece, which starts at (20, 120) and measures 40 by 20.
  const Rgba steel = bg.at(40, 130);
  EXPECT_LT(steel.saturation(), 40) << "metal is grey";

  // Without its art-none piece the background is the same picture.
  write("levels/data/level7.json", level.substr(0, level.find(none)) + level.substr(level.find(none) + none.size()));
  // Writes to a second folder, so that the picture cannot be one left over from the first run.
  ASSERT_EQ(run("--source " + (dir_ / "src").string() + " --out " + (dir_ / "out2").string()), 0) << log();
  EXPECT_EQ(Picture(dir_ / "out2" / "level7.png").bytes(), bg.bytes());

  // A picture no painter draws is not made up: the generator names it.
  write("levels/data/level7.json", R"({"level": 7, "theme": "snow", "objects": [
    {"type": "image", "file": "level7fence.png", "size": [10, 40], "at": [420, 180]}]})");
  // Both the failing exit code and the message matter: the log must name the level and the picture
  // so that the level's author can find it.
  EXPECT_NE(run("--source " + (dir_ / "src").string() + " --out " + (dir_ / "out3").string()), 0);
  EXPECT_NE(log().find("level 7 shows level7fence.png, which nothing draws"), std::string::npos) << log();
}

TEST_F(AssetGenerator, PaintsALevelsPicturesByTheKindsItsFileNames) {
  write("rules/outlines/test_ground.json", R"({"testHill": [[100, 0, 200, 0, 200, 60, 100, 60]]})");
  // The plank is shown at two sizes with the same paint, and the pipe's "picture" differs from its
  // "size"; these are the two cases that decide the size of the file.
  write("levels/data/level7.json", R"({"level": 7, "objects": [
    {"type": "anchor", "at": [0, 200], "body": {"type": "static", "family": "testHill"}},
    {"type": "image", "file": "fixtureGrass.png", "paint": {"kind": "grass", "tallest": 20}, "size": [480, 40], "at": [240, 190]},
    {"type": "image", "file": "fixturePlank.png", "paint": {"kind": "timber"}, "size": [60, 12], "at": [300, 100]},
    {"type": "image", "file": "fixturePlank.png", "paint": {"kind": "timber"}, "size": [30, 6], "at": [300, 60]},
    {"type": "image", "file": "fixturePipe.png", "paint": {"kind": "pipe", "vertical": true, "picture": [10, 40]}, "size": [20, 80], "at": [420, 100]}
  ]})");
  const fs::path out = dir_ / "out";
  ASSERT_EQ(run("--source " + (dir_ / "src").string() + " --out " + out.string()), 0) << log();
  // Sized as the first object that shows it, or as "picture" gives.
  for (const Sized& s :
       {Sized{"fixtureGrass.png", 480, 40}, Sized{"fixturePlank.png", 60, 12}, Sized{"fixturePipe.png", 10, 40}})
    expect_sized(out, s);

  // The grass grows on the level's own ground (x 100 to 200, top at y 200,
  // row 30 of the picture) and nowhere else.
  const Picture grass(out / "fixtureGrass.png");
  ASSERT_TRUE(grass.ok());
  // Rows 10 to 29 are the 20 px above the ground line, the same height as "tallest".
  EXPECT_GT(grass.alpha_sum(100, 10, 100, 20), 0) << "blades over the ground";
  // Stops 10 px short of the ground's left end, as the next check starts 10 px beyond its right
  // end, so blades may reach a little past the edge.
  EXPECT_EQ(grass.alpha_sum(0, 0, 90, 40), 0) << "no ground, no grass";
  EXPECT_EQ(grass.alpha_sum(210, 0, 270, 40), 0);
  // Searches upwards from the ground line for the first opaque pixel, since blades may stand
  // anywhere. If there is none, the result has equal green and red and fails the check below.
  const Rgba blade = [&] {
    for (int y = 29; y > 10; --y)
      for (int x = 100; x < 200; ++x)
        if (grass.raw(x, y).a == 255) return grass.raw(x, y);
    return Rgba{0, 0, 0, 0};
  }();
  EXPECT_GT(blade.g, blade.r) << "green";

  const Picture plank(out / "fixturePlank.png"), pipe(out / "fixturePipe.png");
  ASSERT_TRUE(plank.ok() && pipe.ok());
  const Rgba wood = plank.at(30, 6), steel = pipe.at(5, 20);
  EXPECT_GT(wood.r, wood.b + 40) << "brown";
  EXPECT_LT(steel.saturation(), 40) << "grey";
}

TEST_F(AssetGenerator, RefusesAPaintItCannotCarryOutNamingThePicture) {
  // Each case pairs the objects of a level with words that must appear in the log exactly as
  // written, so a change to the tool's messages has to be made here too.
  const struct {
    const char* objects;
    const char* says;
  } cases[] = {
      {R"({"type": "image", "file": "a.png", "paint": {"kind": "sculpture"}, "size": [10, 10], "at": [50, 50]})",
       R"(level 7 paints a.png with "sculpture", which no painter draws)"},
      {R"({"type": "image", "file": "a.png", "paint": {"kind": "grass", "tallest": "high"}, "size": [10, 10], "at": [50, 50]})",
       R"(a.png: paint parameter "tallest" must be a number)"},
      {R"({"type": "image", "file": "a.png", "paint": {"kind": "crate", "picture": [0, 4]}, "size": [10, 10], "at": [50, 50]})",
       R"(level 7 paints a.png: "picture" must be [w, h])"},
      {R"({"type": "image", "file": "a.png", "paint": {"kind": "crate"}, "size": [10, 10], "at": [50, 50]},
          {"type": "image", "file": "a.png", "paint": {"kind": "timber"}, "size": [10, 10], "at": [80, 50]})",
       "level 7 paints a.png another way than before"},
      {R"({"type": "image", "file": "a.png", "paint": "crate", "size": [10, 10], "at": [50, 50]})",
       R"("paint": must be an object naming its "kind")"},
      {R"({"type": "image", "file": "a.png", "paint": {"kind": "crate", "nails": [0.5]}, "size": [10, 10], "at": [50, 50]})",
       R"(a.png: a "crate" has no parameter "nails")"},
      {R"({"type": "rect", "topLeft": [0, 0], "size": [10, 10], "paint": {"kind": "crate"}})",
       R"(field "paint": is unknown here)"},
  };
  for (const auto& c : cases) {
    // Replaces the same level file for each case, so the tool meets one broken paint at a time.
    write("levels/data/level7.json", std::string(R"({"level": 7, "objects": [)") + c.objects + "]}");
    EXPECT_NE(run("--source " + (dir_ / "src").string() + " --out " + (dir_ / "out").string()), 0) << c.objects;
    EXPECT_NE(log().find(c.says), std::string::npos) << log();
  }
}

// Pictures are data: a level's art lives in its level file, and no source
// of the generator is about particular levels.
TEST(AssetSources, NoGeneratorFileNamesALevel) {
  // Matches "level7", "Level 7" and "levels_7", but not "level_data" or "level_select_img_1",
  // where no digit follows directly. Comments are searched like code.
  const std::regex level_name(R"([Ll]evels?[-_ ]?[0-9])");
  for (const auto& e : fs::directory_iterator(kSource / "tools" / "assetgen")) {
    const auto b = read_file(e.path());
    const std::string text(b.begin(), b.end());
    std::smatch m;
    EXPECT_FALSE(std::regex_search(text, m, level_name)) << e.path().filename() << " names \"" << m.str() << "\"";
    EXPECT_EQ(e.path().filename().string().find("levels_"), std::string::npos) << e.path();
  }
}

TEST_F(AssetGenerator, TheLevelFormatDocumentsEveryPaintKindItHas) {
  ASSERT_EQ(run("--paint-kinds"), 0) << log();
  std::set<std::string> kinds;
  {
    // The tool lists one kind on each line. The log holds its error stream too, so a stray warning
    // would count as a kind and fail the comparison.
    std::istringstream lines(log());
    for (std::string kind; std::getline(lines, kind);) kinds.insert(kind);
  }
  const auto b = read_file(kSource / "levels" / "FORMAT.md");
  const std::string format(b.begin(), b.end());
  std::set<std::string> documented;
  // Takes the backquoted name in the first column of a table row. The leading newline ties the
  // match to the start of a line, and the tail stops before the next newline so that the following
  // row can match in turn.
  const std::regex row(R"(\n\| `([A-Za-z]+)` \| [^|]+ \| [^\n]*)");
  const auto from = format.find("## Pictures"), to = format.find("\n## ", from + 1);
  // Has to come before the substr, which would throw if the heading were not found. When no later
  // heading follows, "to" is npos and the section runs to the end of the text.
  ASSERT_NE(from, std::string::npos);
  const std::string section = format.substr(from, to - from);
  for (auto it = std::sregex_iterator(section.begin(), section.end(), row); it != std::sregex_iterator(); ++it)
    documented.insert((*it)[1]);
  // Comparing whole sets catches both a kind without a row and a row whose kind is gone. The count
  // after it keeps two empty sets from passing.
  EXPECT_EQ(documented, kinds);
  EXPECT_GT(kinds.size(), 10u);
}

// Two ways to be broken: JSON that stops in the middle, where the log must name the file, and
// valid JSON with an unknown outline family, where it must name the family.
TEST_F(AssetGenerator, RejectsBrokenLevelDataNamingTheFile) {
  write("levels/data/level3.json", R"({"level": 3, "objects": [ {"type": "rect", )");
  EXPECT_NE(run("--source " + (dir_ / "src").string() + " --out " + (dir_ / "out").string()), 0);
  EXPECT_NE(log().find("level3.json"), std::string::npos) << log();

  write("levels/data/level3.json", R"({"level": 3, "objects": [
    {"type": "anchor", "at": [0, 0], "body": {"family": "noSuchShape"}}]})");
  EXPECT_NE(run("--source " + (dir_ / "src").string() + " --out " + (dir_ / "out").string()), 0);
  EXPECT_NE(log().find("noSuchShape"), std::string::npos) << log();
}

TEST_F(AssetGenerator, NeedsBothDirectories) {
  // A missing option must give exit code 2 and the usage text, while a source folder that does not
  // exist may end in any other failure.
  EXPECT_EQ(run("--out " + (dir_ / "out").string()), 2);
  EXPECT_NE(log().find("usage"), std::string::npos);
  EXPECT_NE(run("--source " + (dir_ / "nowhere").string() + " --out " + (dir_ / "out").string()), 0);
  // One picture stands for the rest here: a run that fails on its source must not have painted it.
  EXPECT_FALSE(fs::exists(dir_ / "out" / "shooter.png"));
}

}  // namespace
