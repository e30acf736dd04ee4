#include "gameset/Order_Blueprint.h"

#include "core/Find_In_Name_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <string>

namespace {

// Spelled in the order of Order_Class_Type.
const char *const CLASS_TYPE_NAMES[] = {
    "OBJECT_REFERENCE", "ATTACK", "MOVE", "FACE_TOWARDS", "SPAWN", "MISSILE", "UPGRADE",
    "BUILD", "REPAIR", "FORMATION_CREATE", "FORMATION_DISBAND", nullptr,
};

// Spelled in the order of the flag bits.
const char *const FLAG_NAMES[] = {
    "CYCLE_ORDER", "CANNOT_INTERRUPT_ORDER", "OVERRIDE_NON_INTERRUPTIBLE_ORDERS", "OFFERED_BY_BUILDINGS", nullptr,
};

}  // namespace

bool Order_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() == GSK_CLASS_TYPE) {
    Parse_Class_Type(parser);
    return true;
  }
  if (parser.Get_Keyword() == GSK_FLAG) {
    Parse_Flag(parser);
    return true;
  }
  if (parser.Get_Keyword() == GSK_IN_ORDER_CATEGORY) {
    Parse_Category(parser);
    return true;
  }
  return Named_Blueprint::Parse_Keyword(parser);
}

// A word that names no class leaves the order invalid, which fails the load:
// a misspelt class would otherwise make the order quietly do nothing.
void Order_Blueprint::Parse_Class_Type(Text_File_Parser &parser) {
  std::string word;
  parser.Read_Word(word, CONSUME);
  const int32_t index = Find_In_Name_Table_No_Case(CLASS_TYPE_NAMES, word.c_str());
  if (index < 0) {
    classType = ORDER_CLASS_UNKNOWN;
    OK = false;
    return;
  }
  classType = static_cast<Order_Class_Type>(index);
}

// Words that name no flag are ignored: a game set may carry flags of later
// versions.
void Order_Blueprint::Parse_Flag(Text_File_Parser &parser) {
  std::string word;
  parser.Read_Word(word, CONSUME);
  const int32_t index = Find_In_Name_Table_No_Case(FLAG_NAMES, word.c_str());
  if (index >= 0) {
    flags |= uint32_t(1) << index;
  }
}

// The first category line that names a category other than the first one
// decides; a name that is no category leaves the order invalid.
void Order_Blueprint::Parse_Category(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  if (category != 0) {
    return;
  }
  category = Game_Set::Order_Categories.Find(name, true);
  if (category < 0) {
    OK = false;
  }
}
