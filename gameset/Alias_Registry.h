#pragma once

#include "gameset/Name_Registry.h"

#include <cstdint>
#include <vector>

class Text_File_Parser;

// The aliases under which objects remember one another, declared by
// DECLARE_ALIAS with an optional visibility word; an alias index is a
// position in the names. Server-only aliases are never sent to clients.
class Alias_Registry {
 public:
  static void Parse_Declaration(Text_File_Parser &parser);
  // The visibility of a declared alias; 0 (sent to clients) for any other index.
  static int32_t Get_Visibility(int32_t index);
  // True for an alias declared server-only, whose changes no client hears.
  static bool Is_Server_Only(int32_t index);
  static const Name_Registry &Names() { return names; }
  static void Clear();

 private:
  static inline Name_Registry names;
  static inline std::vector<int32_t> visibilities;
};
