#pragma once

#include "gameset/Action_Blueprint.h"
#include "gameset/Finder_Result_List.h"

class Object_Finder_Blueprint;
class Text_File_Parser;

// An action that acts on what its finders find on the context. Nothing
// found, or no context to search from, leaves the action without effect.
class Finder_Action_Blueprint : public Action_Blueprint {
 public:
  const Object_Finder_Blueprint &Get_Finder() const { return *finder; }

 protected:
  // Reads one finder; a word that is no finder makes the action invalid.
  // Null when it did not read.
  const Object_Finder_Blueprint *Read_Finder(Text_File_Parser &parser);
  // Reads the action's own finder, as Read_Finder.
  void Read_Own_Finder(Text_File_Parser &parser) { finder = Read_Finder(parser); }
  // What the action's own finder finds on the context, in the finder's order.
  Server_Finder_Result_List Find(Server_Side_Object *context) const { return Find_With(finder, context); }
  static Server_Finder_Result_List Find_With(const Object_Finder_Blueprint *with, Server_Side_Object *context);

 private:
  const Object_Finder_Blueprint *finder = nullptr;
};
