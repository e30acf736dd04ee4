#pragma once

#include "gameset/Object_Finder.h"

#include <string>

class Name_Registry;

// A finder of one quoted name among the game set's declared names (an
// alias or an associate category), kept as its index. Names compare byte
// for byte; an undeclared one fails the parse.
class Object_Finder_Named_Index : public Object_Finder {
 public:
  bool Parse(Text_File_Parser &parser) override;
  // The kind's text, the name and a closing quote.
  void Describe() override;

 protected:
  Object_Finder_Named_Index(const Name_Registry &names, const char *prefix) : names(names), prefix(prefix) {}

  int32_t Get_Index() const { return index; }

 private:
  const Name_Registry &names;
  const char *prefix;
  int32_t index = -1;
};
