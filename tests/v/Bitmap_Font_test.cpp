/*
 * Checks that a font description and its glyph sheets become glyphs with the right widths and
 * advances, and that the font manager finds, shares and reloads fonts by name. A test writes a
 * sheet and a .FONT file, loads it through a Font_manager and looks at the glyphs or at the
 * reader's error text. Malformed text still yields a font, so those tests read the reason from the
 * font itself, while a name that finds no file yields null. The later tests measure and draw text
 * with a small font and count the quads and textures the recording driver received.
 */
#include "Font_Fixture.h"

#include "v/Font_System/Bitmap_Font.h"
#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"

#include <string>

namespace bitmap_font_test {

namespace {

class Bitmap_Font_Test : public Font_Fixture {
 protected:
  // Glyphs of widths 8 and 10 for codes 72 and 73.
  void Write_Example() const {
    // Positive numbers are the widths of glyph runs, and each -1 is a separator between or beside
    // them.
    Write_Band_Sheet("sheet.tga", {-1, 8, -1, 10, -1}, 16);
    files.Write("Example.FONT",
                "HEIGHT 16\nglyph_gap 2\nspace_size 4\nsource_file sheet.tga first_glyph 72\nadvance_x 73 -1\n");
  }
};

TEST_F(Bitmap_Font_Test, The_Example_File_Gives_Line_Height_Space_Glyphs_And_Advance_Correction) {
  Write_Example();
  Font_manager fonts(display);
  Font_reference *const reference = fonts.Load("Example.FONT");
  ASSERT_NE(nullptr, reference);
  // Load hands out the base class and Reader_Error belongs to Bitmap_font. The cast is unchecked,
  // so it relies on a .FONT file giving a Bitmap_font.
  const auto &font = static_cast<const Bitmap_font &>(*reference->font);
  EXPECT_EQ("", font.Reader_Error());
  // The gap of 2 is added to everything: the line is 16 + 2 = 18, the space 4 + 2 = 6, glyph 72
  // advances 8 + 2 = 10 and glyph 73 advances 10 + 2 - 1 = 11. The correction changes the advance
  // and leaves the width at 10.
  EXPECT_EQ(18, font.Line_Height());
  ASSERT_NE(nullptr, font.Find_Glyph(32));
  EXPECT_EQ(6, font.Find_Glyph(32)->advance_x);
  EXPECT_FALSE(font.Find_Glyph(32)->Has_Image());
  ASSERT_NE(nullptr, font.Find_Glyph(72));
  EXPECT_EQ(8, font.Find_Glyph(72)->width);
  EXPECT_EQ(10, font.Find_Glyph(72)->advance_x);
  ASSERT_NE(nullptr, font.Find_Glyph(73));
  EXPECT_EQ(10, font.Find_Glyph(73)->width);
  EXPECT_EQ(11, font.Find_Glyph(73)->advance_x);
  EXPECT_EQ(3u, font.Glyph_Count());
}

TEST_F(Bitmap_Font_Test, Each_Run_Ended_By_A_Separator_Is_A_Glyph_And_One_Touching_The_Right_Edge_Is_Not) {
  // Band one: runs of 3 and 2, then 4 reaching the edge; band two: 5 ended
  // by the last column; a partial third band is not read.
  const std::vector<bool> band1 = {false, true, true, true, false, true, true, false, true, true, true, true};
  const std::vector<bool> band2 = {true, true, true, true, true, false, false, false, false, false, false, false};
  // With a height of 16 the 40 rows make bands at 0 to 15 and 16 to 31, and the 8 rows left over
  // are too few for a third.
  Write_Sheet("bands.tga", 12, 40, [&](const uint32_t x, const uint32_t y) {
    if (y >= 32) {
      return 0xFFFFFFFFu;
    }
    return (y < 16 ? band1 : band2)[x] ? 0xFFFFFFFFu : 0u;
  });
  files.Write("Bands.font", "height 16 glyph_gap 0 space_size 0 source_file bands.tga first_glyph 65");
  Font_manager fonts(display);
  const Base_font &font = *fonts.Load("Bands.font")->font;
  ASSERT_EQ(4u, font.Glyph_Count());  // the space and three glyphs
  // Codes run on from one band to the next: 65 and 66 come from the first band and 67 from the
  // second. The run of 4 at the right edge uses up no code, otherwise the 5 would be found at 68.
  EXPECT_EQ(3, font.Find_Glyph(65)->width);
  EXPECT_EQ(2, font.Find_Glyph(66)->width);
  EXPECT_EQ(5, font.Find_Glyph(67)->width);
  EXPECT_EQ(nullptr, font.Find_Glyph(68));
}

TEST_F(Bitmap_Font_Test, A_Name_Without_Extension_Finds_Its_Font_File_And_Is_Shared) {
  Write_Example();
  Font_manager fonts(display);
  Font_reference *const first = fonts.Load("example");
  ASSERT_NE(nullptr, first);
  // The name is matched without regard to case, so both spellings share one font and each
  // successful Load adds one to its count.
  EXPECT_EQ(first, fonts.Load("EXAMPLE"));
  EXPECT_EQ(2, first->reference_count);
  EXPECT_EQ(1u, fonts.Font_Count());
  // Asked for again (every frame, by the windows), the name is not looked
  // for among the files.
  files.Remove("Example.FONT");
  EXPECT_EQ(first, fonts.Load("example"));
  EXPECT_EQ(3, first->reference_count);
  // A name with no file behind it and a name with an extension that is not a font's both give
  // null, even though Example is loaded.
  EXPECT_EQ(nullptr, fonts.Load("Nothing"));
  EXPECT_EQ(nullptr, fonts.Load("Example.txt"));
}

// Low codes are found through a table of their own, the rest by search: a
// glyph entered again must replace the old one either way.
TEST_F(Bitmap_Font_Test, Glyphs_Either_Side_Of_Code_256_Are_Found_And_Entering_One_Again_Replaces_It) {
  Write_Band_Sheet("sheet.tga", {-1, 8, -1, 10, -1}, 16);
  // The first glyph gets code 255, the last one in the low table, and the second gets 256, the
  // first one found by search.
  files.Write("Edge.FONT", "height 16 glyph_gap 2 space_size 4 source_file sheet.tga first_glyph 255");
  Font_manager fonts(display);
  Font_reference *const reference = fonts.Load("Edge.FONT");
  ASSERT_NE(nullptr, reference);
  Base_font &font = *reference->font;
  EXPECT_EQ(nullptr, font.Find_Glyph(254));
  EXPECT_EQ(nullptr, font.Find_Glyph(257));
  ASSERT_NE(nullptr, font.Find_Glyph(255));
  EXPECT_EQ(8, font.Find_Glyph(255)->width);
  ASSERT_NE(nullptr, font.Find_Glyph(256));
  EXPECT_EQ(10, font.Find_Glyph(256)->width);
  for (const uint16_t code : {uint16_t{32}, uint16_t{255}, uint16_t{256}}) {
    // The new glyph has no image and an advance of 30, which none of the old ones had, so an old
    // entry still being found would be noticed. Code 32 is the space the reader made itself.
    font.Add_Glyph(code, nullptr, 0, 0, 30, 0);
    const Glyph *const glyph = font.Find_Glyph(code);
    ASSERT_NE(nullptr, glyph) << code;
    EXPECT_EQ(30, glyph->advance_x) << code;
    EXPECT_FALSE(glyph->Has_Image()) << code;
  }
  // Still the space, 255 and 256: a replaced glyph is not counted twice.
  EXPECT_EQ(3u, font.Glyph_Count());
}

TEST_F(Bitmap_Font_Test, A_Name_That_Found_No_Font_Finds_It_Once_The_File_Is_There) {
  Font_manager fonts(display);
  // A failure must not be remembered the way a success is, or the file written next would never be
  // found.
  EXPECT_EQ(nullptr, fonts.Load("example"));
  EXPECT_NE("", fonts.Last_Error());
  Write_Example();
  Font_reference *const loaded = fonts.Load("example");
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ(loaded, fonts.Load("example"));
  // The two successful loads count and the failed one before them does not. A success also clears
  // the error text.
  EXPECT_EQ(2, loaded->reference_count);
  EXPECT_EQ("", fonts.Last_Error());
}

TEST_F(Bitmap_Font_Test, A_Malformed_File_Keeps_The_Glyphs_Read_So_Far_With_The_Reason) {
  Write_Band_Sheet("sheet.tga", {-1, 8, -1}, 16);
  // Each text breaks off or goes wrong at a later place than a plain header would: a keyword not
  // there, a word where a number belongs, a sheet that does not load, and a correction without its
  // amount.
  const std::string cases[][2] = {
      {"height 16 glyph_gap 2", "\"space_size\" expected"},
      {"height 16 glyph_gap x space_size 4", "\"x\" is not a whole number"},
      {"height 16 glyph_gap 2 space_size 4 source_file missing.tga first_glyph 65", "no glyph sheet loads"},
      {"height 16 glyph_gap 2 space_size 4 source_file sheet.tga first_glyph 65 advance_x 65",
       "a number is missing"},
  };
  for (const auto &[text, reason] : cases) {
    files.Write("Bad.FONT", text);
    // A new manager for each case, since one that already held "Bad.FONT" would return the shared
    // font without reading the new text.
    Font_manager fonts(display);
    Font_reference *const reference = fonts.Load("Bad.FONT");
    ASSERT_NE(nullptr, reference) << text;
    EXPECT_EQ(reason, static_cast<const Bitmap_font &>(*reference->font).Reader_Error()) << text;
  }
}

// Each value is checked before it is used, so that no sum of them overflows
// and a band of no rows never loops on a sheet.
TEST_F(Bitmap_Font_Test, Values_Outside_Their_Bounds_Refuse_The_Font_Naming_The_Value) {
  Write_Band_Sheet("sheet.tga", {-1, 8, -1}, 16);
  // Builds a description with the three header values open. The default rest is valid, so a
  // reported error comes from the value under test.
  const auto font = [](const std::string &height, const std::string &gap, const std::string &space,
                       const std::string &rest = "source_file sheet.tga first_glyph 65") {
    return "height " + height + " glyph_gap " + gap + " space_size " + space + " " + rest;
  };
  // Most limits are tried in pairs, the last value accepted and the first refused, such as 16384
  // and 16385. The height 2147483647 with a gap of 1 would overflow a 32-bit line height if the
  // sum were formed before the check.
  const std::string cases[][2] = {
      {font("0", "2", "4"), "height 0 is outside 1 to 16384"},
      {font("1", "2", "4"), ""},
      {font("16384", "2", "4"), ""},
      {font("16385", "2", "4"), "height 16385 is outside 1 to 16384"},
      {font("2147483647", "1", "4"), "height 2147483647 is outside 1 to 16384"},
      {font("16", "16384", "-16384"), ""},
      {font("16", "16385", "4"), "glyph_gap 16385 is outside -16384 to 16384"},
      {font("16", "-16385", "4"), "glyph_gap -16385 is outside -16384 to 16384"},
      {font("16", "2", "16385"), "space_size 16385 is outside -16384 to 16384"},
      {font("16", "2", "-16385"), "space_size -16385 is outside -16384 to 16384"},
      {font("16", "2", "4", "source_file sheet.tga first_glyph -1"), "first_glyph -1 is not a character code"},
      {font("16", "2", "4", "source_file sheet.tga first_glyph 65535"), ""},
      {font("16", "2", "4", "source_file sheet.tga first_glyph 65536"), "first_glyph 65536 is not a character code"},
      {font("16", "2", "4", "source_file sheet.tga first_glyph 65 advance_x 65 16384"), ""},
      {font("16", "2", "4", "source_file sheet.tga first_glyph 65 advance_x 65 -16385"),
       "advance_x -16385 is outside -16384 to 16384"},
      // Corrections of one glyph add up: 10 + 16384 + 16374 is the widest advance.
      {font("16", "2", "4", "source_file sheet.tga first_glyph 65 advance_x 65 16384 advance_x 65 16374"), ""},
      {font("16", "2", "4", "source_file sheet.tga first_glyph 65 advance_x 65 16384 advance_x 65 16375"),
       "the advance of glyph 65 grows beyond 32768"},
  };
  for (const auto &[text, reason] : cases) {
    files.Write("Bounds.FONT", text);
    Font_manager fonts(display);
    Font_reference *const reference = fonts.Load("Bounds.FONT");
    ASSERT_NE(nullptr, reference) << text;
    const auto &read = static_cast<const Bitmap_font &>(*reference->font);
    EXPECT_EQ(reason, read.Reader_Error()) << text;
    // A bad header value stops the reader before anything is stored, so not even the space exists.
    // Errors in first_glyph or advance_x come after the header and are left out of this check.
    if (reason.rfind("height", 0) == 0 || reason.rfind("glyph_gap", 0) == 0 || reason.rfind("space_size", 0) == 0) {
      EXPECT_EQ(0u, read.Glyph_Count()) << text;
      EXPECT_EQ(0, read.Line_Height()) << text;
    }
  }
}

TEST_F(Bitmap_Font_Test, A_Word_Of_200_Characters_Is_Read_And_One_Of_201_Stops_The_Reader) {
  for (const size_t length : {200u, 201u}) {
    // The extension takes 4 characters, so 196 or 197 letters make a word of exactly 200 or 201.
    const std::string sheet = std::string(length - 4, 'S') + ".tga";
    Write_Band_Sheet(sheet, {-1, 8, -1}, 16);
    files.Write("Long.FONT", "height 16 glyph_gap 2 space_size 4 source_file " + sheet + " first_glyph 65");
    Font_manager fonts(display);
    const auto &font = static_cast<const Bitmap_font &>(*fonts.Load("Long.FONT")->font);
    EXPECT_EQ(length == 200 ? "" : "a word longer than 200 characters", font.Reader_Error());
    // The overlong word stands before first_glyph, so when the reader stops there no glyph has
    // been cut from the sheet.
    EXPECT_EQ(length == 200, font.Find_Glyph(65) != nullptr);
  }
}

class Bitmap_Font_Text_Test : public Bitmap_Font_Test {
 protected:
  // Glyphs "A" (width 8, advance 10), "B" (width 10, advance 12) and "?"
  // (advance 7).
  void SetUp() override {
    Write_Band_Sheet("ab.tga", {-1, 8, -1, 10, -1}, 16);
    Write_Band_Sheet("question.tga", {-1, 5, -1}, 16);
    // One description may name several sheets, each with its own first code, and they need not be
    // in ascending order: 65 is "A" and 63 is "?".
    files.Write("AB.FONT",
                "height 16 glyph_gap 2 space_size 4 source_file ab.tga first_glyph 65 "
                "source_file question.tga first_glyph 63");
    reference = fonts.Load("AB");
    ASSERT_NE(nullptr, reference);
    state.font = reference;
  }

  // Declared before reference and state, which point at its font, so it is destroyed after them.
  Font_manager fonts{display};
  Font_reference *reference = nullptr;
  Draw_state state;
};

TEST_F(Bitmap_Font_Text_Test, Measures_Advances_Widest_Line_And_Missing_Characters_As_A_Question_Mark) {
  struct Case {
    std::wstring text;
    int32_t width;
    int32_t height;
  };
  // ABAB is 10 + 12 + 10 + 12 = 44 wide, and each line adds 18 to the height. After a carriage
  // return the height grows by a line while the width goes on from 10 to 22. The unknown character
  // adds the 7 of "?" to the 10 of "A".
  const Case cases[] = {
      {L"AB", 22, 18},
      {L"ABAB\nA", 44, 36},  // the widest line, not the last
      {L"A\nABAB", 44, 36},
      {L"A\rB", 22, 36},     // a carriage return keeps the pen's x
      {L"A\x263A", 17, 18},  // the missing character measures as "?"
  };
  for (const Case &c : cases) {
    int32_t width = 0;
    int32_t height = 0;
    reference->font->Measure_Text(state, c.text, width, height);
    EXPECT_EQ(c.width, width) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(c.height, height);
  }
}

TEST_F(Bitmap_Font_Text_Test, Drawing_Skips_Missing_Characters_Without_Moving_The_Pen) {
  Screen_rect view = Screen_rect::Full_Screen();
  // The literal is split because a hex escape takes in every hex digit that follows, and the B
  // would become part of the character code.
  Draw_context context([](Draw_context &self, void *) { self.Print_Plain_Text(5, 7, L"A\x263A" L"B"); }, nullptr);
  context.Run(0, view, state, display);
  // Two quads for three characters. "A" starts at 5 and advances 10, so "B" covers 15 to 25.
  // Measuring would have counted 7 for the character between them, so the two do not agree on such
  // text.
  ASSERT_EQ(2u, driver->quads.size());
  EXPECT_EQ(5.0f, driver->quads[0].area.x0);
  EXPECT_EQ(7.0f, driver->quads[0].area.y0);
  EXPECT_EQ(15.0f, driver->quads[1].area.x0);
  EXPECT_EQ(25.0f, driver->quads[1].area.x1);
}

TEST_F(Bitmap_Font_Text_Test, The_Atlas_Is_Made_Again_After_A_Reset) {
  // Glyphs from both sheets share one texture, made while the font was loaded.
  EXPECT_EQ(1, driver->texturesMade);
  fonts.Release_Device_Objects();
  fonts.Recreate_Device_Objects();
  EXPECT_EQ(2, driver->texturesMade);
  Screen_rect view = Screen_rect::Full_Screen();
  Draw_context context([](Draw_context &self, void *) { self.Print_Plain_Text(0, 0, L"AB"); }, nullptr);
  context.Run(0, view, state, display);
  // Both letters are drawn after the reset without the font being loaded again, so the reference
  // held in state stays usable.
  EXPECT_EQ(2u, driver->quads.size());
}

}  // namespace

}  // namespace bitmap_font_test
