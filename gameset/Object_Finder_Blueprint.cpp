#include "gameset/Object_Finder_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"

namespace {

struct Role_Word {
  int32_t keyword;
  const char *name;
};

constexpr Role_Word ROLE_WORDS[] = {
    {GSK_FINDER_SELF, "Self"},
    {GSK_FINDER_TARGET, "Target"},
    {GSK_FINDER_CONTROLLER, "Controller"},
    {GSK_FINDER_PLAYER, "Player"},
    {GSK_FINDER_CREATOR, "Creator"},
    {GSK_FINDER_ORDER_GIVER, "Order Giver"},
    {GSK_FINDER_CANDIDATE, "Candidate"},
    {GSK_FINDER_COLLISION_SUBJECT, "Collision Subject"},
    {GSK_FINDER_CHAIN_ORIGINAL_SELF, "Chain Original Self"},
    {GSK_FINDER_PACKAGE_SENDER, "Package Sender"},
    {GSK_FINDER_PACKAGE_RELATED_PARTY, "Package Related Party"},
    {GSK_FINDER_SELECTED_OBJECT, "Selected Object"},
    {GSK_FINDER_LEVEL, "Level"},
    {GSK_FINDER_USER, "User"},
    {GSK_FINDER_SEQUENCE_EXECUTOR, "Sequence Executor"},
};

}  // namespace

Object_Finder_Blueprint *Object_Finder_Blueprint::Parse_Reference(Text_File_Parser &parser) {
  if (parser.Peek_Character() == '"') {
    return Registry.Find_From_Parser(parser);
  }
  const int32_t keyword = parser.Read_Keyword(CONSUME);
  for (const Role_Word &role : ROLE_WORDS) {
    if (role.keyword == keyword) {
      return Registry.Find_By_Name(role.name);
    }
  }
  return nullptr;
}
