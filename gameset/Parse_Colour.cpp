/*
 * Turns colour words of the game set text into Colour values. Parse_Colour reads the word and
 * passes it to Parse_Colour_Word, which callers that have already read the word can use directly.
 * A custom colour takes its parts from the parser; other words go through a fixed table.
 */
#include "gameset/Parse_Colour.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"

namespace {

// Leaves the colour untouched when the word is not in the table, so the caller has to supply the
// fallback.
bool Named_Colour(const int32_t keywordId, Colour &colour) {
  struct Entry {
    int32_t keywordId;
    const Colour *colour;
  };
  static const Entry entries[] = {
      {GSK_COLOUR_RED, &Colour::Red},         {GSK_COLOUR_GREEN, &Colour::Green},
      {GSK_COLOUR_BLUE, &Colour::Blue},       {GSK_COLOUR_YELLOW, &Colour::Yellow},
      {GSK_COLOUR_PURPLE, &Colour::Purple},   {GSK_COLOUR_ORANGE, &Colour::Orange},
      {GSK_COLOUR_BLACK, &Colour::Black},     {GSK_COLOUR_WHITE, &Colour::White},
      {GSK_COLOUR_GREY, &Colour::Grey},       {GSK_COLOUR_BROWN, &Colour::Brown},
      {GSK_COLOUR_MAGENTA, &Colour::Magenta}, {GSK_COLOUR_CYAN, &Colour::Cyan},
  };
  for (const Entry &entry : entries) {
    if (entry.keywordId == keywordId) {
      colour = *entry.colour;
      return true;
    }
  }
  return false;
}

}  // namespace

bool Parse_Colour(Text_File_Parser &parser, Colour &colour) {
  return Parse_Colour_Word(parser.Read_Keyword(CONSUME), parser, colour);
}

bool Parse_Colour_Word(const int32_t keywordId, Text_File_Parser &parser, Colour &colour) {
  if (keywordId == GSK_CUSTOM_COLOUR) {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    parser.Read_Int(red, CONSUME);
    parser.Read_Int(green, CONSUME);
    parser.Read_Int(blue, CONSUME);
    // Only the low byte of each number counts: 300 becomes 44 and -1 becomes 255.
    colour.Set_RGB(static_cast<uint32_t>(red), static_cast<uint32_t>(green), static_cast<uint32_t>(blue));
    return true;
  }
  if (Named_Colour(keywordId, colour)) {
    return true;
  }
  // Overwrites whatever the caller had in the colour, so a default set beforehand does not survive
  // an unknown word.
  colour = Colour::Black;
  return false;
}
