#pragma once

#include "gameset/Object_Finder.h"

// A finder kind that reads nothing from its line.
class Object_Finder_Without_Parameters : public Object_Finder {
 public:
  bool Parse(Text_File_Parser &) override { return true; }
};
