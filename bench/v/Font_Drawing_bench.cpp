#include "Recording_Engine.h"
#include "bench/Bench_Temp_Folder.h"

#include "core/Game_file_manager.h"
#include "platform/Recording_Log.h"
#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>

namespace font_drawing_bench {

namespace {

// A text-heavy frame: 100 lines of 100 characters.
constexpr int LINES = 100;
constexpr int COLUMNS = 100;
constexpr uint32_t GLYPH_WIDTH = 6;
constexpr uint32_t GLYPH_HEIGHT = 12;
constexpr uint32_t GLYPH_COUNT = 94;

void Write(const std::filesystem::path &path, const std::string &bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// One band of 94 glyphs of 6 x 12 between black columns, as a 32-bit ".tga".
std::string Glyph_Sheet() {
  const uint32_t width = 1 + GLYPH_COUNT * (GLYPH_WIDTH + 1);
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = static_cast<char>(width & 0xFF);
  bytes[13] = static_cast<char>(width >> 8);
  bytes[14] = static_cast<char>(GLYPH_HEIGHT);
  bytes[16] = 32;
  bytes[17] = 0x28;
  for (uint32_t y = 0; y < GLYPH_HEIGHT; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const char value = x % (GLYPH_WIDTH + 1) == 0 ? '\0' : '\xFF';
      bytes.append(4, value);
    }
  }
  return bytes;
}

// Both font kinds in a data folder of their own, on a recording device of
// 1024 x 768.
struct Font_engine {
  Font_engine() {
    const std::filesystem::path data = temp.Path() / "data.pmp";
    Write(data / "sheet.tga", Glyph_Sheet());
    Write(data / "Bench.FONT", "height 12 glyph_gap 1 space_size 4 source_file sheet.tga first_glyph 33");
    std::ifstream face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    Write(data / "DejaVuSans.ttf", std::string(std::istreambuf_iterator<char>(face), {}));
    Write(data / "Bench.TTF", "glyph_width 0 glyph_height 12 locale ANSI typeface DejaVuSans.ttf");
    Game_file_manager::Start(temp.Path().wstring());
    recording = std::make_unique<Recording_Engine>(1024, 768);
    system = recording->system;
    display = recording->display.get();
    driver = recording->driver;
    fonts = std::make_unique<Font_manager>(*display);
    for (int i = 0; i < COLUMNS; ++i) {
      line += static_cast<wchar_t>(L'!' + i % static_cast<int>(GLYPH_COUNT));
      // Ideographs the face lacks, drawn from an installed font.
      cjkLine += static_cast<wchar_t>(0x4E00 + i % static_cast<int>(GLYPH_COUNT));
      // Private-use code points no font has, drawn as the missing mark.
      missingLine += static_cast<wchar_t>(0x10FF00 + i % static_cast<int>(GLYPH_COUNT));
    }
    // Text that is shaped and ordered on every frame it is drawn: Arabic
    // from the face, Devanagari from an installed font.
    while (arabicLine.size() < static_cast<size_t>(COLUMNS)) {
      arabicLine += L"\u0645\u0631\u062D\u0628\u0627 ";
      devanagariLine += L"\u0928\u092E\u0938\u094D\u0924\u0947 ";
    }
    arabicLine.resize(COLUMNS);
    devanagariLine.resize(COLUMNS);
  }
  ~Font_engine() {
    fonts.reset();
    recording.reset();
    Delete_Game_File_Manager();
  }

  Bench_Temp_Folder temp{"qv_font_bench"};
  std::unique_ptr<Recording_Engine> recording;
  platform::Recording_System *system = nullptr;
  Display_system *display = nullptr;
  DirectX_8::Driver *driver = nullptr;
  std::unique_ptr<Font_manager> fonts;
  std::wstring line;
  std::wstring cjkLine;
  std::wstring missingLine;
  std::wstring arabicLine;
  std::wstring devanagariLine;
};

// Prints the engine's line of the member given on every row.
void Print_Frame(benchmark::State &state, const char *fontName,
                 std::wstring Font_engine::*const line = &Font_engine::line) {
  Font_engine engine;
  Draw_state text;
  text.font = engine.fonts->Load(fontName);
  if (text.font == nullptr) {
    state.SkipWithError("the font does not load");
    return;
  }
  const Screen_rect view = Screen_rect::Full_Screen();
  Draw_context context(
      [](Draw_context &c, void *user) {
        const std::wstring &line = *static_cast<const std::wstring *>(user);
        for (int row = 0; row < LINES; ++row) {
          c.Print_Plain_Text(0, (row * 7) % 760, line);
        }
      },
      &(engine.*line));
  engine.driver->begin_frame();
  // The glyphs are made, and installed fonts chosen, in a frame before the
  // timing: the frames measured are those of text already met.
  context.Run(0, view, text, *engine.display);
  engine.system->Log().Clear();
  for (auto _ : state) {
    context.Run(0, view, text, *engine.display);
    engine.system->Log().Clear();
  }
  state.SetItemsProcessed(state.iterations() * LINES * COLUMNS);
}

void BM_Bitmap_Font_Glyphs(benchmark::State &state) { Print_Frame(state, "Bench.FONT"); }
void BM_TrueType_Font_Glyphs(benchmark::State &state) { Print_Frame(state, "Bench.TTF"); }
// Once met, a character from an installed font or one drawn as the mark
// costs what the face's own does: nothing is asked of the system per frame.
void BM_TrueType_Font_Installed_Font_Glyphs(benchmark::State &state) {
  Print_Frame(state, "Bench.TTF", &Font_engine::cjkLine);
}
void BM_TrueType_Font_Missing_Marks(benchmark::State &state) {
  Print_Frame(state, "Bench.TTF", &Font_engine::missingLine);
}

// Left-to-right text above costs what it did before lines were shaped;
// these show what a shaped line costs.
void BM_TrueType_Font_Shaped_Arabic(benchmark::State &state) {
  Print_Frame(state, "Bench.TTF", &Font_engine::arabicLine);
}
void BM_TrueType_Font_Shaped_Devanagari(benchmark::State &state) {
  Print_Frame(state, "Bench.TTF", &Font_engine::devanagariLine);
}

// The reference: the same number of 6 x 12 images blitted at the same
// places from the bitmap font's own atlas, without laying out any text.
void BM_Glyph_Sized_Sprites(benchmark::State &state) {
  Font_engine engine;
  Font_reference *const font = engine.fonts->Load("Bench.FONT");
  const Glyph *const glyph = font != nullptr ? font->font->Find_Glyph('A') : nullptr;
  if (glyph == nullptr) {
    state.SkipWithError("the font does not load");
    return;
  }
  engine.driver->begin_frame();
  const Vec2<float> scale = {1.0f, 1.0f};
  for (auto _ : state) {
    for (int row = 0; row < LINES; ++row) {
      for (int column = 0; column < COLUMNS; ++column) {
        benchmark::DoNotOptimize(engine.driver->Blit_Sprite(static_cast<float>(column * 7),
                                                            static_cast<float>((row * 7) % 760), &glyph->image,
                                                            &scale, Colour::White, false));
      }
    }
    engine.driver->flush();
    engine.system->Log().Clear();
  }
  state.SetItemsProcessed(state.iterations() * LINES * COLUMNS);
}

BENCHMARK(BM_Bitmap_Font_Glyphs);
BENCHMARK(BM_TrueType_Font_Glyphs);
BENCHMARK(BM_TrueType_Font_Installed_Font_Glyphs);
BENCHMARK(BM_TrueType_Font_Missing_Marks);
BENCHMARK(BM_TrueType_Font_Shaped_Arabic);
BENCHMARK(BM_TrueType_Font_Shaped_Devanagari);
BENCHMARK(BM_Glyph_Sized_Sprites);

}  // namespace

}  // namespace font_drawing_bench
