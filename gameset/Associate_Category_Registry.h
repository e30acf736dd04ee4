#pragma once

#include "gameset/Name_Registry.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstdint>
#include <map>
#include <vector>

class Text_File_Parser;

// The categories under which objects are associated, declared by
// ASSOCIATE_CATEGORY with an optional visibility word and a colour word.
// Each category is also a safe-reference reason ("Associate - " and its
// name), under which the associations are held.
class Associate_Category_Registry {
 public:
  static void Parse_Declaration(Text_File_Parser &parser);
  // 0 for an index that names no category.
  static int32_t Get_Visibility(int32_t index);
  // -1 for an index that names no category.
  static int32_t Get_Reason_Id(int32_t index);
  // -1 when the reason is no category's.
  static int32_t Find_By_Reason_Id(int32_t reasonId);
  // Black for an index that names no category.
  static Colour Get_Colour(int32_t index);
  static const Name_Registry &Names() { return names; }
  static void Clear();

 private:
  static bool Valid(int32_t index) { return index >= 0 && index < names.Count(); }

  static inline Name_Registry names;
  static inline std::vector<int32_t> visibilities;
  static inline std::vector<int32_t> reasonIds;
  static inline std::vector<Colour> colours;
  static inline std::map<int32_t, int32_t> indexByReason;
};
