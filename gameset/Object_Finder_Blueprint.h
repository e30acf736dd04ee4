#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A named way of finding objects from a context object.
class Object_Finder_Blueprint : public Named_Blueprint {
 public:
  explicit Object_Finder_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  // A reference to a finder on the current line (consuming it): a role word,
  // which stands for the game set's finder of that role's fixed name, or
  // the quoted name of a finder. Null when the line names no finder.
  static Object_Finder_Blueprint *Parse_Reference(Text_File_Parser &parser);

  static inline Named_Blueprint_Mapper<Object_Finder_Blueprint> Registry;
};
