/*
 * Script actions that change the level's aliases and the objects' associates. Constructors read
 * the arguments in script order and clear OK when a name is not declared, which makes the
 * factory's caller drop the action. Execute looks up the objects anew on each run and leaves the
 * single change to the Change method of the derived class. Alias changes are also sent to clients
 * unless the alias is server-only.
 */
#include "gameset/Alias_Action_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "core/Text_File_Parser.h"
#include "gameset/Alias_Registry.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Current_Server_Level.h"
#include "gameset/Item_Declaration_Registry.h"
#include "players/Server_Level.h"

#include <string>

namespace {

// Reads a quoted name and gives its index in the given registry; callers take a negative index as
// not declared.
int32_t Read_Declared(Text_File_Parser &parser, const Name_Registry &names) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  return names.Find(name, true);
}

bool Alias_Is_Server_Only(const int32_t alias) {
  return Alias_Registry::Get_Visibility(alias) == Item_Declaration_Registry::SERVER_ONLY;
}

}  // namespace

Alias_Action_Blueprint::Alias_Action_Blueprint(Text_File_Parser &parser, const uint8_t messageType)
    : alias(Read_Declared(parser, Alias_Registry::Names())), messageType(messageType) {
  // Leaves before the finder is read, since the action is dropped anyway.
  if (alias < 0) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Alias_Action_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  Server_Level *const level = Current_Server_Level();
  // With no object found, no packet goes out either.
  if (found.empty() || level == nullptr) {
    return;
  }
  if (Alias_Is_Server_Only(alias)) {
    for (Server_Side_Object *const object : found) {
      Change(*level, *object);
    }
    return;
  }
  // The packet holds the message byte, the alias, the number of objects and then their network
  // ids. For three objects with ids 5, 8 and 9 that is type, alias, 3, 5, 8, 9. The count comes
  // before the ids, so the loop must write exactly one id for each object found.
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  packet.Write_Bytes(&messageType, 1);
  packet.Write_Int32(alias);
  packet.Write_Int32(static_cast<int32_t>(found.size()));
  for (Server_Side_Object *const object : found) {
    Change(*level, *object);
    packet.Write_Int32(object->Network_Id());
  }
  level->Send_Packet(packet);
}

void Assign_Alias_Blueprint::Change(Server_Level &level, Server_Side_Object &object) const {
  level.Add_To_Alias(alias, &object);
}

void Unassign_Alias_Blueprint::Change(Server_Level &level, Server_Side_Object &object) const {
  level.Remove_From_Alias(alias, &object);
}

Clear_Alias_Blueprint::Clear_Alias_Blueprint(Text_File_Parser &parser)
    : alias(Read_Declared(parser, Alias_Registry::Names())) {
  if (alias < 0) {
    OK = false;
  }
}

// The context plays no part, as the alias is emptied for the whole level.
void Clear_Alias_Blueprint::Execute(Server_Side_Object *) {
  Server_Level *const level = Current_Server_Level();
  if (level == nullptr) {
    return;
  }
  level->Remove_Alias(alias);
  // The server's alias is removed in either case; only the message depends on visibility.
  if (!Alias_Is_Server_Only(alias)) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Bytes(&MESSAGE_CLEAR_ALIAS, 1);
    packet.Write_Int32(alias);
    level->Send_Packet(packet);
  }
}

Clear_Associates_Blueprint::Clear_Associates_Blueprint(Text_File_Parser &parser)
    : category(Read_Declared(parser, Associate_Category_Registry::Names())) {
  if (category < 0) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Clear_Associates_Blueprint::Execute(Server_Side_Object *const context) {
  for (Server_Side_Object *const object : Find(context)) {
    object->Clear_Associates_And_Tell(category);
  }
}

// The order of reading is the order on the line: the owners' finder, the category's name, then the
// members' finder.
Associate_Action_Blueprint::Associate_Action_Blueprint(Text_File_Parser &parser) {
  Read_Own_Finder(parser);
  if (!OK) {
    return;
  }
  category = Read_Declared(parser, Associate_Category_Registry::Names());
  if (category < 0) {
    OK = false;
    return;
  }
  memberFinder = Read_Finder(parser);
}

void Associate_Action_Blueprint::Execute(Server_Side_Object *const context) {
  // Both lists are complete before the first change, so new or removed associates cannot alter who
  // is found in this run.
  const Server_Finder_Result_List owners = Find(context);
  const Server_Finder_Result_List members = Find_With(memberFinder, context);
  // Every owner is paired with every member: two owners and three members make six changes. An
  // object found by both finders is also paired with itself.
  for (Server_Side_Object *const owner : owners) {
    for (Server_Side_Object *const member : members) {
      Change(*owner, *member);
    }
  }
}

void Register_Associate_Blueprint::Change(Server_Side_Object &owner, Server_Side_Object &member) const {
  owner.Register_Associate(category, &member);
}

void Deregister_Associate_Blueprint::Change(Server_Side_Object &owner, Server_Side_Object &member) const {
  owner.Deregister_Associate(category, &member);
}
