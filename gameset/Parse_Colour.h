#pragma once

#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstdint>

class Text_File_Parser;

// Reads the next word of the line as a colour word (consuming it).
bool Parse_Colour(Text_File_Parser &parser, Colour &colour);
// Turns a colour word already read into its colour; CUSTOM_COLOUR reads its
// red, green and blue numbers, keeping the low byte of each. Any other word
// gives black and false, reading nothing more.
bool Parse_Colour_Word(int32_t keywordId, Text_File_Parser &parser, Colour &colour);
