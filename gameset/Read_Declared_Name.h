#pragma once

#include <cstdint>

class Name_Registry;
class Text_File_Parser;

// A quoted name from a list the game set declares, matched exactly, case
// included (consuming it); its number, or -1 when the list lacks it.
int32_t Read_Declared_Name(Text_File_Parser &parser, const Name_Registry &names);
