/*
 * Loads a font by name, prints its metrics and can measure a text or draw one into a PNG file.
 * Run_Font works in two passes: a windowless display loads and measures the font, then a second
 * display, sized from that measurement, loads it again and draws. Metrics go to standard output
 * and failures to standard error. A reader error in a bitmap font does not stop the work but turns
 * the exit status to 1.
 */
#include "core/Text_Encoding.h"
#include "platform/Registry.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "tools/qvtool/Tool_Display.h"
#include "v/Font_System/Bitmap_Font.h"
#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"
#include "v/Structures/Png_File.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char *FONT_USAGE = "font [--data DIR] NAME [--measure TEXT] [--text TEXT] [--png FILE]";
// Room around the drawn text, and the smallest picture.
constexpr int32_t MARGIN = 4;
// The lower bound for each side of the picture, also used as the size of the measuring display.
constexpr int32_t MIN_SIDE = 32;

struct Font_Arguments {
  std::string name;
  std::string measure;
  // Kept apart from the text so that measuring an empty string still prints a result.
  bool hasMeasure = false;
  std::string text;
  std::string png;
};

// Options and the name may come in any order, and a repeated option keeps its last value. An
// option at the end without its value falls through to the last branch and is refused, as is a
// second name.
bool Font_Parse_Arguments(const std::vector<std::string> &arguments, Font_Arguments &out) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &word = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (word == "--measure" && hasValue) {
      out.measure = arguments[++i];
      out.hasMeasure = true;
    } else if (word == "--text" && hasValue) {
      out.text = arguments[++i];
    } else if (word == "--png" && hasValue) {
      out.png = arguments[++i];
    } else if (word.rfind("--", 0) != 0 && out.name.empty()) {
      out.name = word;
    } else {
      return false;
    }
  }
  // Text and picture go together: one without the other is refused, and leaving out both is fine.
  return !out.name.empty() && out.text.empty() == out.png.empty();
}

void Print_Font(const Base_font &font, const bool bitmap) {
  std::printf("%s line height %d\n", bitmap ? "bitmap" : "TrueType", font.Line_Height());
  // Only bitmap fonts get their glyphs listed; a TrueType font ends after its line height.
  if (!bitmap) {
    return;
  }
  for (const auto &[code, glyph] : font.Glyphs()) {
    std::printf("glyph %u width %d height %d advance %d\n", static_cast<unsigned>(code), glyph.width, glyph.height,
                glyph.advance_x);
  }
}

bool Write_Picture(const DirectX_8::Driver &driver, const std::string &path) {
  Bitmap picture;
  std::vector<uint8_t> bytes;
  // The picture is read and encoded in memory before the file is opened, so a failure here leaves
  // an existing file untouched.
  if (!driver.Read_Back_Buffer(picture) || !Png_File::Write(picture, bytes)) {
    return false;
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A stream that could not be opened stays in its failed state through the write, so a bad path
  // also gives false.
  return static_cast<bool>(file);
}

// The text in white at the margin, on the clear colour; two frames so that
// the back buffer read holds a whole one.
bool Font_Draw_Picture(Tool_Display &tool, Font_reference &font, const std::wstring &text, const std::string &png) {
  Draw_state state;
  state.font = &font;
  const Screen_rect view = Screen_rect::Full_Screen();
  // The callback captures nothing, so the text reaches it through the user pointer. The job only
  // refers to the text; both must last until the final Run.
  struct Job {
    const std::wstring &text;
  } job{text};
  Draw_context context(
      [](Draw_context &c, void *user) { c.Print_Plain_Text(MARGIN, MARGIN, static_cast<Job *>(user)->text); },
      &job);
  for (int frame = 0; frame < 2; ++frame) {
    if (!tool.driver->begin_frame()) {
      return false;
    }
    context.Run(0, view, state, *tool.display);
    tool.driver->end_frame();
    // Only the first frame is presented. The second stays in the back buffer, where Write_Picture
    // reads it.
    if (frame == 0) {
      tool.driver->present();
    }
  }
  return Write_Picture(*tool.driver, png);
}

int Run_Font(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Font_Arguments parsed;
  if (!Take_Data_Option(arguments, data) || !Font_Parse_Arguments(data.rest, parsed)) {
    std::fprintf(stderr, "usage: qvtool %s\n", FONT_USAGE);
    return 2;
  }
  if (!Mount_Data_Option(data, "font")) {
    return 1;
  }
  platform::Registry registry;
  Engine_options options(registry);
  const std::wstring text = Utf8_To_Wide(parsed.text);
  // Fonts are measured on a windowless device first, so that the picture's
  // window can be sized to the text.
  Tool_Display probe;
  if (!Open_Tool_Display(options, "font", "fonts", false, MIN_SIDE, MIN_SIDE, probe)) {
    return 1;
  }
  // A font manager works on one display, so the font loaded here serves for measuring only and the
  // drawing below loads its own.
  Font_manager probeFonts(*probe.display);
  Font_reference *const reference = probeFonts.Load(parsed.name);
  if (reference == nullptr) {
    std::fprintf(stderr, "qvtool font: \"%s\": %s\n", parsed.name.c_str(), probeFonts.Last_Error().c_str());
    return 1;
  }
  // A null result means the font is not a bitmap font; the pointer serves both as that test and
  // for the reader's error further down.
  const auto *bitmap = dynamic_cast<const Bitmap_font *>(reference->font.get());
  Print_Font(*reference->font, bitmap != nullptr);
  Draw_state state;
  if (parsed.hasMeasure) {
    int32_t width = 0;
    int32_t height = 0;
    reference->font->Measure_Text(state, Utf8_To_Wide(parsed.measure), width, height);
    std::printf("measure %d x %d\n", width, height);
  }
  int32_t textWidth = 0;
  int32_t textHeight = 0;
  reference->font->Measure_Text(state, text, textWidth, textHeight);
  bool good = true;
  // The reader can report an error on a font that loaded all the same. The message names the line,
  // and a requested picture is still drawn.
  if (bitmap != nullptr && !bitmap->Reader_Error().empty()) {
    std::fprintf(stderr, "qvtool font: \"%s\" line %u: %s\n", parsed.name.c_str(), bitmap->Reader_Line(),
                 bitmap->Reader_Error().c_str());
    good = false;
  }
  if (!parsed.png.empty()) {
    Tool_Display tool;
    // The margin counts on both sides: a text 100 wide gives max(32, 100 + 8) = 108, one 20 wide
    // gives max(32, 28) = 32.
    if (!Open_Tool_Display(options, "font", "fonts", true,
                           static_cast<uint32_t>(std::max(MIN_SIDE, textWidth + 2 * MARGIN)),
                           static_cast<uint32_t>(std::max(MIN_SIDE, textHeight + 2 * MARGIN)), tool)) {
      return 1;
    }
    // Declared after the display it uses, so it is destroyed first.
    Font_manager fonts(*tool.display);
    Font_reference *const drawn = fonts.Load(parsed.name);
    if (drawn == nullptr || !Font_Draw_Picture(tool, *drawn, text, parsed.png)) {
      std::fprintf(stderr, "qvtool font: \"%s\" could not be written\n", parsed.png.c_str());
      good = false;
    }
  }
  return good ? 0 : 1;
}

const Qvtool_Command_Registration fontRegistration("font", FONT_USAGE, Run_Font);

}  // namespace
