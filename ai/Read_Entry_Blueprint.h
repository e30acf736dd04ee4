#pragma once

#include <memory>

class Compound_Schedule_Entry_Blueprint;
class Text_File_Parser;

// Reads the current line of a schedule block as an entry line. Null for a
// word that is no entry word and for a line whose target, count or upgrade
// does not read.
std::unique_ptr<Compound_Schedule_Entry_Blueprint> Read_Entry_Blueprint(Text_File_Parser &parser);
