/*
 * Turns one entry line of a schedule block into that entry's blueprint. The keyword picks one of
 * three shapes: a building or character target followed by a count, an object finder, or a named
 * upgrade. Each reader takes its operands from the parser in line order and answers null as soon
 * as one does not read, so nothing half built reaches the caller.
 */
#include "ai/Read_Entry_Blueprint.h"

#include "ai/Construct_Building_Blueprint.h"
#include "ai/Duplicate_Schedule_Entry_Blueprint.h"
#include "ai/Grant_Building_Blueprint.h"
#include "ai/Grant_Character_Blueprint.h"
#include "ai/Perform_Upgrade_Blueprint.h"
#include "ai/Spawn_Character_Blueprint.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Upgrade_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

namespace {

// The shared entry blueprint of a counted line's target; null when the
// target does not read.
const Schedule_Entry_Blueprint *Read_Shared(const int32_t keyword, Text_File_Parser &parser) {
  // Takes the target off the line, so it has to run before the count is read. The words here must
  // match those Read_Entry_Blueprint sends to Read_Counted: one without a case of its own would
  // come back null and its line would yield no entry.
  switch (keyword) {
    case GSK_CONSTRUCT_BUILDING:
      return Construct_Building_Blueprint::Get(parser);
    case GSK_GRANT_BUILDING:
      return Grant_Building_Blueprint::Get(parser);
    case GSK_GRANT_CHARACTER:
      return Grant_Character_Blueprint::Get(parser);
    case GSK_SPAWN_CHARACTER:
      return Spawn_Character_Blueprint::Get(parser);
    default:
      return nullptr;
  }
}

std::unique_ptr<Compound_Schedule_Entry_Blueprint> Read_Counted(const int32_t keyword, Text_File_Parser &parser) {
  const Schedule_Entry_Blueprint *const shared = Read_Shared(keyword, parser);
  if (shared == nullptr) {
    return nullptr;
  }
  std::unique_ptr<Value_Determination_Blueprint> count = Value_Determination_Blueprint::Create_From_Parser(parser);
  if (count == nullptr) {
    return nullptr;
  }
  // The target is passed by reference and the count is handed over for good. The keyword goes
  // along because all four counted words end in this one type.
  return std::make_unique<Duplicate_Schedule_Entry_Blueprint>(keyword, *shared, std::move(count));
}

// Kind must be constructible from an Object_Finder_Blueprint reference and derive from
// Compound_Schedule_Entry_Blueprint, or the return does not compile.
template <typename Kind>
std::unique_ptr<Compound_Schedule_Entry_Blueprint> Read_Specific(Text_File_Parser &parser) {
  Object_Finder_Blueprint *const finder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (finder == nullptr) {
    return nullptr;
  }
  return std::make_unique<Kind>(*finder);
}

std::unique_ptr<Compound_Schedule_Entry_Blueprint> Read_Upgrade(Text_File_Parser &parser) {
  Upgrade_Blueprint *const upgrade = Upgrade_Blueprint::Registry.Find_From_Parser(parser);
  if (upgrade == nullptr) {
    return nullptr;
  }
  return std::make_unique<Perform_Upgrade_Blueprint>(*upgrade);
}

}  // namespace

std::unique_ptr<Compound_Schedule_Entry_Blueprint> Read_Entry_Blueprint(Text_File_Parser &parser) {
  const int32_t keyword = parser.Get_Keyword();
  switch (keyword) {
    case GSK_CONSTRUCT_BUILDING:
    case GSK_GRANT_BUILDING:
    case GSK_GRANT_CHARACTER:
    case GSK_SPAWN_CHARACTER:
      return Read_Counted(keyword, parser);
    case GSK_CONSTRUCT_SPECIFIC_BUILDING:
      return Read_Specific<Construct_Specific_Building_Blueprint>(parser);
    case GSK_GRANT_SPECIFIC_BUILDING:
      return Read_Specific<Grant_Specific_Building_Blueprint>(parser);
    case GSK_PERFORM_UPGRADE:
      return Read_Upgrade(parser);
    default:
      return nullptr;
  }
}
