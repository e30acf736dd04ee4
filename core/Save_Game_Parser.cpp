/*
 * Turns network ids in a saved file into object pointers, either at once or later, through one
 * lookup shared by every parser. Deferred ids wait in a list with the address to fill, and
 * Resolve_Object_References must be called to fill them: destroying the parser does not.
 */
#include "core/Save_Game_Parser.h"

namespace {

Server_Object_Finder objectFinder = nullptr;

Server_Side_Object *Find_Server_Object(const int32_t networkId) {
  return objectFinder != nullptr ? objectFinder(networkId) : nullptr;
}

}  // namespace

Save_Game_Parser::Save_Game_Parser(const std::wstring &fileName, const Keyword_Table *const firstTable)
    : Text_File_Parser(fileName, firstTable, false) {}

Save_Game_Parser::Save_Game_Parser(const std::string_view fileName, const Keyword_Table *const firstTable)
    : Text_File_Parser(fileName, firstTable, false) {}

Save_Game_Parser::~Save_Game_Parser() = default;

void Save_Game_Parser::Set_Object_Finder(const Server_Object_Finder finder) { objectFinder = finder; }

Server_Side_Object *Save_Game_Parser::Read_Object_Reference() {
  int32_t networkId = 0;
  Read_Int(networkId, CONSUME);
  return Find_Server_Object(networkId);
}

// The place must stay valid until the references are resolved, and is not written before then.
void Save_Game_Parser::Defer_Object_Reference(Server_Side_Object **const place) {
  int32_t networkId = 0;
  Read_Int(networkId, CONSUME);
  pendingReferences.emplace_back(networkId, place);
}

void Save_Game_Parser::Resolve_Object_References() {
  for (const auto &[networkId, place] : pendingReferences) {
    *place = Find_Server_Object(networkId);
  }
  pendingReferences.clear();
}
