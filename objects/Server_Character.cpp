#include "objects/Server_Character.h"

#include "clientserver/Server.h"
#include "core/Keyword_Table.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "objects/Server_Building.h"

namespace {

const Keyword_Table &Character_Keywords() {
  static const Keyword_Table table = {{Server_Character::KEYWORD_CONTAINING_BUILDING, "CONTAINING_BUILDING"}};
  return table;
}

}  // namespace

Server_Character::Server_Character(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Unit(networkId, blueprint) {}

Server_Character::~Server_Character() { Set_Containing_Building(nullptr); }

bool Server_Character::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_CHARACTER_ID) {
    *part = this;
    return true;
  }
  return Server_Unit::Query_Interface(interfaceId, part);
}

int32_t Server_Character::Containing_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Containing Building");
  return reason;
}

bool Server_Character::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != Containing_Reason()) {
    return Server_Unit::Release_Safe_Reference(target, reason);
  }
  // The building may be part way through its destruction: only the target
  // it gave is still sound.
  containingBuilding = nullptr;
  target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

void Server_Character::Set_Containing_Building(Server_Building *const building) {
  if (building == containingBuilding) {
    return;
  }
  if (containingBuilding != nullptr) {
    containingBuilding->Release_Back_Reference(this, Containing_Reason(), __LINE__, __FILE__);
  }
  containingBuilding = building;
  if (building != nullptr) {
    building->Add_Back_Reference(this, Containing_Reason(), __LINE__, __FILE__);
  }
}

// An id that names no building leaves the character outside.
void Server_Character::Resolve_References() {
  Server_Unit::Resolve_References();
  if (savedContainingId < 0) {
    return;
  }
  const Server *const server = Server::Instance();
  Server_Side_Object *const found = server != nullptr ? server->Find_Object(savedContainingId) : nullptr;
  savedContainingId = -1;
  void *part = nullptr;
  if (found != nullptr && found->Query_Interface(SERVER_BUILDING_ID, &part)) {
    Set_Containing_Building(static_cast<Server_Building *>(part));
  }
}

bool Server_Character::Write_Block(Text_File_Writer &writer) {
  if (containingBuilding != nullptr) {
    writer.Write_Indented_Keyword(KEYWORD_CONTAINING_BUILDING, NO_LINE_END);
    writer.Write_Int(containingBuilding->Network_Id(), LINE_END);
  }
  return Server_Unit::Write_Block(writer);
}

bool Server_Character::Read_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != KEYWORD_CONTAINING_BUILDING) {
    return Server_Unit::Read_Keyword(parser);
  }
  parser.Read_Int(savedContainingId, CONSUME);
  return true;
}

void Server_Character::Add_Keyword_Table(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Character_Keywords());
}
