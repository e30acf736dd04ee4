/*
 * Fixes how a text manifest of images is parsed and how its paths are converted. Each entry line
 * has five fields parted by bars: path, size, kind, colour and label. The label may be empty for
 * some kinds, while for gauges and strips it is parsed further into a share or a list of placed
 * pictures. Parse fills the entries and, on failure, an error that starts with the line number.
 * Relative_Path and With_Suffix work on a path alone.
 */
#include "tools/qvgen/Image_Manifest.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <string>
#include <vector>

namespace image_manifest_test {

namespace {

TEST(Image_Manifest, Reads_Every_Field_And_Skips_Comments) {
  const std::string text =
      "# a comment | with | bars | in | it\n"
      "\n"
      "Interface\\InGame\\Menu Button.tga | 96x24 | button | #5a6E8c | Start a Game \r\n"
      "  Textures\\Shadow.PCX|64x32|icon|#FFFFFF|\n";
  std::vector<Image_Manifest_Entry> entries;
  std::string error;
  ASSERT_TRUE(Image_Manifest::Parse(text, entries, error)) << error;
  ASSERT_EQ(entries.size(), 2u);

  EXPECT_EQ(entries[0].path, "Interface\\InGame\\Menu Button.tga");
  EXPECT_EQ(entries[0].width, 96u);
  EXPECT_EQ(entries[0].height, 24u);
  EXPECT_EQ(entries[0].kind, Image_Manifest_Entry::BUTTON);
  EXPECT_EQ(entries[0].rgb, 0x5A6E8Cu);
  EXPECT_EQ(entries[0].label, "Start a Game");
  EXPECT_EQ(entries[0].line, 3u);

  EXPECT_EQ(entries[1].path, "Textures\\Shadow.PCX");
  EXPECT_EQ(entries[1].width, 64u);
  EXPECT_EQ(entries[1].height, 32u);
  EXPECT_EQ(entries[1].kind, Image_Manifest_Entry::ICON);
  EXPECT_EQ(entries[1].label, "");
  EXPECT_EQ(entries[1].line, 4u);
}

TEST(Image_Manifest, Rejects_Malformed_Lines_Naming_The_Line) {
  // Each row departs in one way from a line that would parse. The first shows that the last bar is
  // needed even when the label is empty.
  const char *const bad[] = {
      "a.tga | 8x8 | solid | #000000",                // four fields
      "a.tga | 8x8 | solid | #000000 | x | y",        // six fields
      "/etc/a.tga | 8x8 | solid | #000000 |",         // absolute
      "\\a.tga | 8x8 | solid | #000000 |",            // absolute, game style
      "Maps\\..\\..\\a.tga | 8x8 | solid | #000000 |",  // climbs out
      "C:\\a.tga | 8x8 | solid | #000000 |",          // drive
      "Maps\\\\a.tga | 8x8 | solid | #000000 |",      // empty folder
      "a.bmp | 8x8 | solid | #000000 |",              // not an image we write
      "a.tga | 0x8 | solid | #000000 |",              // empty side
      "a.tga | 8x4097 | solid | #000000 |",           // too large
      "a.tga | 8 | solid | #000000 |",                // one side
      "a.tga | 8x8x8 | solid | #000000 |",            // three sides
      "a.tga | 8x-8 | solid | #000000 |",             // negative
      "a.tga | 8x8 | sphere | #000000 |",             // unknown kind
      "a.tga | 8x8 | Solid | #000000 |",              // kinds are lower case
      "a.tga | 8x8 | solid | #00000 |",               // short colour
      "a.tga | 8x8 | solid | 000000 |",               // no mark
      "a.tga | 8x8 | solid | #00G000 |",              // not hex
      "a.tga | 8x8 | solid | #+12345 |",              // sign
  };
  for (const char *const line : bad) {
    std::vector<Image_Manifest_Entry> entries;
    std::string error;
    const std::string text = std::string("good.tga | 1x1 | solid | #000000 |\n") + line + "\n";
    EXPECT_FALSE(Image_Manifest::Parse(text, entries, error)) << line;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << ": " << error;
    EXPECT_EQ(entries.size(), 1u) << line;
  }
}

TEST(Image_Manifest, A_Gauge_Takes_Its_Share_And_Ring_From_Its_Label) {
  // A share needs a denominator from 1 to 64 and a numerator from 0 up to it, so 0/1 and 64/64
  // pass while 1/65, 9/8 and 3/0 fail. The word inner may follow, but outer may not. The zeros in
  // failing rows are not compared.
  const struct {
    const char *label;
    bool good;
    uint32_t numerator, denominator;
    bool inner;
  } cases[] = {
      {"3/8", true, 3, 8, false},     {"0/1", true, 0, 1, false},   {"8/8 inner", true, 8, 8, true},
      {"64/64", true, 64, 64, false}, {"1/65", false, 0, 0, false}, {"9/8", false, 0, 0, false},
      {"3/0", false, 0, 0, false},    {"3", false, 0, 0, false},    {"", false, 0, 0, false},
      {"3/8 outer", false, 0, 0, false}, {" inner", false, 0, 0, false}, {"-1/8", false, 0, 0, false},
  };
  for (const auto &c : cases) {
    std::vector<Image_Manifest_Entry> entries;
    std::string error;
    const std::string line = std::string("g.tga | 8x8 | gauge | #00FF00 | ") + c.label + "\n";
    ASSERT_EQ(Image_Manifest::Parse(line, entries, error), c.good) << c.label << ": " << error;
    if (c.good) {
      EXPECT_EQ(entries[0].kind, Image_Manifest_Entry::GAUGE);
      EXPECT_EQ(entries[0].shareNumerator, c.numerator) << c.label;
      EXPECT_EQ(entries[0].shareDenominator, c.denominator) << c.label;
      EXPECT_EQ(entries[0].innerRing, c.inner) << c.label;
    } else {
      EXPECT_EQ(error.rfind("line 1: a gauge's label", 0), 0u) << c.label << ": " << error;
    }
  }
  // Other kinds keep any label.
  std::vector<Image_Manifest_Entry> entries;
  std::string error;
  EXPECT_TRUE(Image_Manifest::Parse("b.tga | 8x8 | button | #00FF00 | 9/8\n", entries, error)) << error;
}

TEST(Image_Manifest, A_Strip_Places_Its_Pictures_From_Its_Label) {
  // 100 x 64: pictures 18 tall and 13 wide, so the last column a picture
  // may start at is 87.
  using Picture = Image_Manifest_Entry::Stock_Picture;
  // A picture must end within the width: stone@87 ends at 87 + 13 = 100 and fits, gold@88 does
  // not. 4294967295 is the largest 32-bit value, where adding 13 would wrap round to 12 and seem
  // to fit. Names are lower case, and extra spaces between pictures are accepted.
  const struct {
    const char *label;
    bool good;
    std::vector<std::pair<Picture::Stock, uint32_t>> pictures;
  } cases[] = {
      {"food@0 wood@20  gold@40 stone@87", true,
       {{Picture::FOOD, 0}, {Picture::WOOD, 20}, {Picture::GOLD, 40}, {Picture::STONE, 87}}},
      {"gold@88", false, {}},      {"population@10", false, {}},      {"gold@4294967295", false, {}}, {"iron@10", false, {}}, {"gold", false, {}},
      {"gold@", false, {}},        {"gold@-1", false, {}},         {"", false, {}},        {"Food@1", false, {}},
  };
  for (const auto &c : cases) {
    std::vector<Image_Manifest_Entry> entries;
    std::string error;
    const std::string line = std::string("p.tga | 100x64 | strip | #6B5A3E | ") + c.label + "\n";
    ASSERT_EQ(Image_Manifest::Parse(line, entries, error), c.good) << c.label << ": " << error;
    if (!c.good) {
      EXPECT_EQ(error.rfind("line 1: a strip's label", 0), 0u) << c.label << ": " << error;
      continue;
    }
    ASSERT_EQ(entries[0].pictures.size(), c.pictures.size()) << c.label;
    for (size_t i = 0; i < c.pictures.size(); ++i) {
      EXPECT_EQ(entries[0].pictures[i].stock, c.pictures[i].first) << c.label << " " << i;
      EXPECT_EQ(entries[0].pictures[i].left, c.pictures[i].second) << c.label << " " << i;
    }
  }
}

TEST(Image_Manifest, Paths_Become_Relative_Slash_Paths) {
  // An empty result means the path is refused: a part that is one or two dots, a trailing slash
  // and the empty path all give it.
  const struct {
    const char *path;
    const char *relative;
  } cases[] = {
      {"Quellvane Game Set\\Textures\\Shadow.pcx", "Quellvane Game Set/Textures/Shadow.pcx"},
      {"Maps/Sky Textures\\sky_up.tga", "Maps/Sky Textures/sky_up.tga"},
      {"a.tga", "a.tga"},
      {"..", ""},
      {"a\\.\\b.tga", ""},
      {"a\\", ""},
      {"", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Image_Manifest::Relative_Path(c.path), c.relative) << c.path;
  }
  // The suffix goes before the last dot only, so Ok.Button stays whole; without a dot it goes at
  // the end.
  EXPECT_EQ(Image_Manifest::With_Suffix("Interface/Ok.Button.tga", " grey"), "Interface/Ok.Button grey.tga");
  EXPECT_EQ(Image_Manifest::With_Suffix("Stem", " highlighted"), "Stem highlighted");
}

}  // namespace

}  // namespace image_manifest_test
