/*
 * Turns a tab-separated list of fonts into font files. Run_Font parses the whole list before it
 * makes anything, then hands each line to Make_Font. A "truetype" line becomes a text description
 * only; a "bitmap" line is rendered with FreeType into a glyph sheet and gets a description that
 * names the sheet. Render_Sheet first places the glyphs, which gives the height of the sheet, and
 * then draws them. The first failure stops the remaining fonts and gives exit code 1, but files
 * already written stay.
 */
#include "tools/qvgen/Image_Encoder.h"
#include "tools/qvgen/Qvgen_Command.h"
#include "v/Structures/Bitmap.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char *USAGE = "font LIST.txt TYPEFACE_DIR OUT_DIR";
// The printable single-byte characters a bitmap sheet holds, from "!" on.
constexpr uint32_t FIRST_CODE = 33;
constexpr uint32_t LAST_CODE = 126;
// Taken off the advance of each glyph and of the space, and written to the description as
// "glyph_gap", so the two uses have to agree.
constexpr int32_t GLYPH_GAP = 1;
constexpr uint32_t SHEET_WIDTH = 512;
// Transparent, yet not the black of the separator columns.
constexpr uint32_t CLEAR = 0x00FFFFFFu;
// Its alpha is 0 like that of CLEAR, so only the colour tells a separator from an empty part of a
// cell.
constexpr uint32_t SEPARATOR = 0x00000000u;

struct Font_Line {
  std::string kind;
  std::string name;  // "\" between folders
  int32_t height = 0;
  std::string typeface;
  uint32_t line = 0;
};

// Stops at the first bad line, with the lines before it already in the output. Line numbers count
// blank and comment lines too, so they match an editor's.
bool Parse_List(const std::string &text, std::vector<Font_Line> &out, std::string &error) {
  std::istringstream in(text);
  std::string row;
  for (uint32_t number = 1; std::getline(in, row); ++number) {
    if (row.empty() || row[0] == '#') {
      continue;
    }
    std::vector<std::string> fields;
    std::istringstream cells(row);
    // getline gives no field after a last tab, so a line with an empty typeface has three fields
    // and is refused.
    for (std::string cell; std::getline(cells, cell, '\t');) {
      fields.push_back(cell);
    }
    Font_Line line;
    line.line = number;
    // Null unless there are four fields. The count is tested first below, so the number is only
    // parsed when fields[2] exists. "15px" is refused because parsing stops before the end; an
    // empty or overflowing number leaves the height at 0, which is refused too.
    const auto number_end = fields.size() == 4 ? fields[2].data() + fields[2].size() : nullptr;
    if (fields.size() != 4 || (fields[0] != "bitmap" && fields[0] != "truetype") ||
        std::from_chars(fields[2].data(), number_end, line.height).ptr != number_end || line.height <= 0 ||
        line.height > 256) {
      error = "line " + std::to_string(number) + ": expected kind, name, height 1 to 256 and typeface";
      return false;
    }
    line.kind = fields[0];
    line.name = fields[1];
    line.typeface = fields[3];
    out.push_back(line);
  }
  return true;
}

// Names in the list and in the font files use "\"; it is changed only for the path on disk.
std::filesystem::path On_Disk(const std::filesystem::path &root, std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return root / name;
}

bool Font_Write_File(const std::filesystem::path &target, const std::string &bytes) {
  std::error_code ignored;
  // A failure here needs no message of its own, because the file then fails to open and that is
  // reported below.
  std::filesystem::create_directories(target.parent_path(), ignored);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the test writes out what is still buffered, so a late write error is seen as
  // well.
  out.close();
  if (!out) {
    std::fprintf(stderr, "qvgen font: cannot write %s\n", target.string().c_str());
  }
  return static_cast<bool>(out);
}

// The glyph's cell in its band: nothing may spill into a separator column
// or the next band, or the reader would cut the sheet differently.
struct Cell {
  // x1 and y1 are the first column and row outside the cell.
  int32_t x0, y0, x1, y1;
};

// Coverage as alpha over the colour, keeping what is already more opaque.
void Stamp(Bitmap &sheet, const FT_Bitmap &coverage, const int32_t left, const int32_t top, const uint32_t rgb,
           const Cell &cell) {
  for (uint32_t y = 0; y < coverage.rows; ++y) {
    for (uint32_t x = 0; x < coverage.width; ++x) {
      const int32_t px = left + static_cast<int32_t>(x);
      const int32_t py = top + static_cast<int32_t>(y);
      if (px < cell.x0 || py < cell.y0 || px >= cell.x1 || py >= cell.y1) {
        continue;
      }
      // Rows are pitch bytes apart, which may be more than the width, and the pitch is signed,
      // hence the signed arithmetic.
      const uint32_t alpha = coverage.buffer[static_cast<ptrdiff_t>(y) * coverage.pitch + x];
      const Colour old = sheet.Get_Pixel(static_cast<uint32_t>(px), static_cast<uint32_t>(py));
      // Black, the shadow, is written only where it is more opaque than what is there. White is
      // written wherever it has any coverage, with the greater of the two alphas: a glyph alpha of
      // 80 over a shadow of 200 gives white at 200.
      if (alpha > old.Get_Alpha() || (alpha > 0 && rgb != 0)) {
        sheet.Set_Pixel(static_cast<uint32_t>(px), static_cast<uint32_t>(py),
                        Colour((std::max<uint32_t>(alpha, old.Get_Alpha()) << 24) | rgb));
      }
    }
  }
}

// Bands of the font's height, glyphs side by side, each followed by one
// black separator column; the space is left to "space_size".
bool Render_Sheet(FT_Face face, const Font_Line &font, Bitmap &sheet, int32_t &spaceSize) {
  // The font's name decides on the shadow. It falls one pixel right and down, so the glyphs are
  // rendered one pixel smaller to leave room in the band.
  const bool shadow = font.name.find("Drop_Shadow") != std::string::npos;
  const int32_t shadowOffset = shadow ? 1 : 0;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.height - shadowOffset));
  // FreeType gives these metrics in 64ths of a pixel.
  const auto ascender = static_cast<int32_t>(face->size->metrics.ascender >> 6);
  struct Placed {
    uint32_t code;
    int32_t x, band, width;
  };
  std::vector<Placed> places;
  // Column 0 stays a separator, so the first glyph of each band has one on its left too.
  int32_t x = 1;
  int32_t band = 0;
  for (uint32_t code = FIRST_CODE; code <= LAST_CODE; ++code) {
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
      return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    // Adding 32 rounds to the nearest pixel: 690 / 64 is about 10.8 and becomes 11.
    const auto advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    // A glyph that starts left of its origin is moved to 0, here and when it is drawn, so the
    // width covers all its ink. With an advance of 11, left 1, 8 columns and a shadow, both
    // measures give 10.
    const int32_t inked = std::max(0, slot->bitmap_left) + static_cast<int32_t>(slot->bitmap.width) + shadowOffset;
    const int32_t width = std::max({1, advance - GLYPH_GAP, inked});
    // The separator after the glyph has to fit as well: a width of 10 fits at x = 501, which ends
    // at 512, and goes to the next band at 502.
    if (x + width + 1 > static_cast<int32_t>(SHEET_WIDTH)) {
      x = 1;
      ++band;
    }
    places.push_back({code, x, band, width});
    x += width + 1;
  }
  // The space has no cell on the sheet, so only its advance is kept.
  FT_Load_Char(face, ' ', FT_LOAD_DEFAULT);
  spaceSize = std::max(1, static_cast<int32_t>((face->glyph->advance.x + 32) >> 6) - GLYPH_GAP);
  // band is the index of the last band, so three bands of 20 rows have band = 2 and need 60 rows.
  if (!sheet.Allocate(SHEET_WIDTH, static_cast<uint32_t>((band + 1) * font.height), Pixel_format::Colour_32(true))) {
    return false;
  }
  // Everything starts as separator. The cells are cleared afterwards, and what is left between and
  // behind them keeps the separator colour.
  for (uint32_t py = 0; py < sheet.Get_Height(); ++py) {
    for (uint32_t px = 0; px < sheet.Get_Width(); ++px) {
      sheet.Set_Pixel(px, py, Colour(SEPARATOR));
    }
  }
  for (const Placed &place : places) {
    const int32_t top = place.band * font.height;
    for (int32_t py = top; py < top + font.height; ++py) {
      for (int32_t px = place.x; px < place.x + place.width; ++px) {
        sheet.Set_Pixel(static_cast<uint32_t>(px), static_cast<uint32_t>(py), Colour(CLEAR));
      }
    }
    // FreeType has one glyph slot for a face and each load overwrites it, so the glyph is rendered
    // again here.
    FT_Load_Char(face, place.code, FT_LOAD_RENDER);
    const FT_GlyphSlot slot = face->glyph;
    const int32_t left = place.x + std::max(0, slot->bitmap_left);
    // bitmap_top counts upwards from the baseline, which lies ascender rows below the top of the
    // band. With top 20, ascender 18 and bitmap_top 14 the glyph starts at row 24.
    const int32_t glyphTop = top + ascender - slot->bitmap_top;
    const Cell cell = {place.x, top, place.x + place.width, top + font.height};
    // The shadow goes first so that the glyph is laid over it.
    if (shadow) {
      Stamp(sheet, slot->bitmap, left + 1, glyphTop + 1, 0x000000u, cell);
    }
    Stamp(sheet, slot->bitmap, left, glyphTop, 0xFFFFFFu, cell);
  }
  return true;
}

bool Make_Bitmap_Font(FT_Face face, const Font_Line &font, const std::filesystem::path &root) {
  Bitmap sheet;
  int32_t spaceSize = 0;
  if (!Render_Sheet(face, font, sheet, spaceSize)) {
    std::fprintf(stderr, "qvgen font: line %u: the sheet cannot be rendered\n", font.line);
    return false;
  }
  // Sheet names stand in the ".FONT" file between blanks, so they have none.
  const std::string folder = font.name.substr(0, font.name.find_last_of('\\') + 1);
  // The name is the same for each font in a folder, so every bitmap font in the list needs a
  // folder of its own. A name without "\" gives an empty folder, as npos + 1 is 0.
  const std::string sheetName = folder + "Glyph_Sheet.tga";
  std::vector<uint8_t> bytes;
  // The description is written only after the sheet, so it does not name a sheet that failed.
  if (!Image_Encoder::Encode(sheet, sheetName, bytes) ||
      !Font_Write_File(On_Disk(root, sheetName), std::string(bytes.begin(), bytes.end()))) {
    return false;
  }
  const std::string description = "height " + std::to_string(font.height) + "\nglyph_gap " +
                                  std::to_string(GLYPH_GAP) + "\nspace_size " + std::to_string(spaceSize) +
                                  "\nsource_file " + sheetName + " first_glyph " + std::to_string(FIRST_CODE) + "\n";
  return Font_Write_File(On_Disk(root, font.name), description);
}

bool Make_Font(FT_Library library, const Font_Line &font, const std::filesystem::path &faces,
               const std::filesystem::path &root) {
  if (font.kind == "truetype") {
    // The typeface is neither opened nor copied here; the description just expects it under
    // "Fonts\".
    return Font_Write_File(On_Disk(root, font.name), "glyph_width 0\nglyph_height " + std::to_string(font.height) +
                                                         "\nlocale ANSI\ntypeface Fonts\\" + font.typeface + "\n");
  }
  FT_Face face = nullptr;
  const std::string path = (faces / font.typeface).string();
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "qvgen font: line %u: %s does not open as a typeface\n", font.line, path.c_str());
    return false;
  }
  // The result is kept so that the face is released after a failure too.
  const bool made = Make_Bitmap_Font(face, font, root);
  FT_Done_Face(face);
  return made;
}

int Run_Font(const std::vector<std::string> &arguments) {
  if (arguments.size() != 3) {
    std::fprintf(stderr, "usage: qvgen %s\n", USAGE);
    return 2;
  }
  std::ifstream in(arguments[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qvgen font: cannot read %s\n", arguments[0].c_str());
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Font_Line> fonts;
  std::string error;
  if (!Parse_List(text, fonts, error)) {
    std::fprintf(stderr, "qvgen font: %s: %s\n", arguments[0].c_str(), error.c_str());
    return 1;
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "qvgen font: the font engine does not start\n");
    return 1;
  }
  bool good = true;
  for (const Font_Line &font : fonts) {
    // Once one font has failed, Make_Font is not called again, yet the loop still ends normally
    // and the library is released below.
    good = good && Make_Font(library, font, arguments[1], arguments[2]);
  }
  FT_Done_FreeType(library);
  return good ? 0 : 1;
}

// Constructing this object adds the command to the tool before main runs.
const Qvgen_Command_Registration fontRegistration("font", USAGE, Run_Font);

}  // namespace
