#pragma once

#include "v/Font_System/Base_font.h"

#include <cstdint>
#include <string>

class Font_file_reader;

// A font whose glyphs are cut from glyph sheets named by a ".FONT" file.
// The font exists whatever the file yields: with a missing or malformed file
// it keeps the glyphs read so far, and Reader_Error says why it stopped.
class Bitmap_font : public Base_font {
 public:
  Bitmap_font(Display_system &display, const std::string &fileName);

  // Glyphs of the sheet's bands of height rows, from the first code on, in
  // reading order; each advances by its width plus the gap.
  virtual void Cut_Glyphs(const Bitmap &sheet, uint16_t &code, int32_t height, int32_t gap);
  // The inclusive columns [x0, x1] of the band from row top as the glyph of
  // the code.
  virtual void Add_Glyph_From_Sheet(const Bitmap &sheet, uint16_t code, uint32_t x0, uint32_t x1, uint32_t top,
                                    int32_t height, int32_t gap);

  // Empty when the whole file was read.
  const std::string &Reader_Error() const { return readerError; }
  uint32_t Reader_Line() const { return readerLine; }

 private:
  void Read(const std::string &fileName);
  bool Read_Sheets(Font_file_reader &reader, int32_t height, int32_t gap, std::string &word);
  void Read_Advances(Font_file_reader &reader, std::string &word);

  std::string readerError;
  uint32_t readerLine = 0;
};
