#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Text_File_Parser;

// The game's declared items: named quantities carried everywhere as a 16-bit
// index, the item's position in declaration order. Names are kept lower-cased
// and compared without ASCII case. One registry per program, filled by the
// game set's first pass and emptied when the game set goes.
class Item_Declaration_Registry {
 public:
  enum Visibility : int32_t {
    NOT_GIVEN = 0,
    SERVER_ONLY = 1,
    USED_BY_CLIENT = 2,
    CRITICAL_FOR_CLIENT = 3,
  };

  static constexpr const char *ITEM_NOT_DEFINED = "Item Not Defined";
  // Indexes travel as signed 16-bit numbers.
  static constexpr int32_t MAX_ITEMS = 32767;

  // The rest of a declaration line: a quoted name and an optional visibility
  // word. A name declared before keeps its first declaration.
  static void Parse_Declaration(Text_File_Parser &parser);
  // Reads a quoted name (consuming it); -1 when undeclared.
  static int16_t Parse_Item_Index(Text_File_Parser &parser);
  // -1 when undeclared.
  static int16_t Find_Item_Index(std::string_view name);
  static const char *Get_Item_Name(int32_t index);
  // NOT_GIVEN for an index that names no item.
  static int32_t Get_Client_Visibility(int32_t index);
  static int32_t Count() { return static_cast<int32_t>(names.size()); }
  static void Clear();

 private:
  static inline std::vector<std::string> names;
  static inline std::vector<int32_t> visibilities;
};

// The visibility words shared by items, aliases and associate categories;
// 0 for any other keyword id.
int32_t Visibility_From_Keyword(int32_t keywordId);
