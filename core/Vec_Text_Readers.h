#pragma once

#include "core/Vec2.h"
#include "core/Vec3.h"

class Text_File_Parser;

// Vectors written as blank-separated numbers on a keyworded file's line,
// x first, each consumed as it is read.

// Stops at the first component whose word is missing or whose reading fails,
// leaving the later ones unchanged; true only when all three were read.
bool Read_Vec3_Text(Vec3<float> &out, Text_File_Parser &parser);
// A missing y reads as 0 like any missing value; y is not read when reading
// x fails. The parser's validity.
bool Read_Vec2_Text(Vec2<float> &out, Text_File_Parser &parser);
