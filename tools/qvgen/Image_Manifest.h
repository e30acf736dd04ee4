#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One image the generator makes: a line of the image manifest.
struct Image_Manifest_Entry {
  enum Kind : uint32_t {
    SOLID,   // the colour, opaque, edge to edge
    FRAME,   // an opaque border round a transparent middle
    ICON,    // a disc of the colour on transparent
    BAR,     // a horizontal bar shaded from light at the top to dark below
    BUTTON,  // a bevelled stem, with " highlighted" and " grey" twins
    SOFT,    // a disc of the colour fading from opaque at the centre to clear at the rim
    POINTER, // an arrow head with a dark rim, its tip at the top-left pixel
    DASH,    // a thin line of the colour along the middle, fading at its ends, clear at every edge
    TABS,    // a strip of tab stems on a darker ground, one a '/'-separated part of the label
    GAUGE,   // a ring on transparent, lit clockwise from the top for the label's share "N/D", dark beyond
    STRIP,   // a frame with small pictures of the stocks in its clear middle, placed by the label
  };

  // A picture of a stock on a strip: its kind and the column of its left
  // edge. It stands an eighth of the strip's height from the top, 9/32 of
  // the height tall and three quarters of that wide.
  struct Stock_Picture {
    enum Stock : uint32_t { FOOD, WOOD, GOLD, STONE };
    Stock stock = FOOD;
    uint32_t left = 0;
  };

  std::string path;  // the pack name, "\\" or "/" between folders
  uint32_t width = 0;
  uint32_t height = 0;
  Kind kind = SOLID;
  uint32_t rgb = 0;   // 0xRRGGBB
  std::string label;  // may be empty
  // A gauge's lit share, from its label; 0/1 for the other kinds.
  uint32_t shareNumerator = 0;
  uint32_t shareDenominator = 1;
  // A gauge labelled "N/D inner" lies inside the ring of a plain one, so
  // that the two can be laid over each other.
  bool innerRing = false;
  // A strip's pictures, from its label: "NAME@LEFT" split by spaces, NAME
  // one of food, wood, gold and stone.
  std::vector<Stock_Picture> pictures;
  uint32_t Picture_Top() const { return height / 8; }
  uint32_t Picture_Height() const { return height * 9 / 32; }
  uint32_t Picture_Width() const { return Picture_Height() * 3 / 4; }
  uint32_t line = 0;  // in the manifest, for messages
};

// The manifest: one image a line, five fields split by '|':
//   path | WIDTHxHEIGHT | kind | #RRGGBB | label
// Blank lines and lines starting with '#' are comments. Paths must stay
// inside the output tree and end in ".tga" or ".pcx" (any case). A gauge's
// label is its share N/D, D from 1 to MAX_SHARE_DENOMINATOR and N at most D,
// followed by " inner" for the inner ring. A strip's label places its
// pictures, each inside the image.
class Image_Manifest {
 public:
  static constexpr uint32_t MAX_SIDE = 4096;
  static constexpr uint32_t MAX_SHARE_DENOMINATOR = 64;

  // False, with error naming the line, on the first malformed line;
  // entries then hold the lines before it.
  static bool Parse(std::string_view text, std::vector<Image_Manifest_Entry> &entries, std::string &error);

  // The path with "/" between folders, or empty when it is absolute, names
  // "." or "..", has an empty folder or holds a drive colon.
  static std::string Relative_Path(std::string_view path);

  // "Name.tga" with suffix " grey" becomes "Name grey.tga".
  static std::string With_Suffix(std::string_view path, std::string_view suffix);
};
