/*
 * Finds at most one object, by a network id read from the definition line. The list-filling finds
 * go through the single-object finds, so both ways of asking apply the same live test, and the
 * context plays no part. The id is looked up again on each call, so no object pointer is kept
 * between calls.
 */
#include "gameset/Object_Finder_By_Id.h"

#include "clientserver/Client.h"
#include "clientserver/Server.h"
#include "core/Text_File_Parser.h"
#include "gameset/Finder_Admission.h"

#include <cctype>

bool Object_Finder_By_Id::Parse(Text_File_Parser &parser) {
  const char first = parser.Peek_Character();
  // A digit or a sign must begin the id, so "-5" goes on to be read while "abc" is refused here.
  // The cast is needed because isdigit is undefined for negative char values.
  if (std::isdigit(static_cast<unsigned char>(first)) == 0 && first != '-' && first != '+') {
    return false;
  }
  return parser.Read_Int(networkId, CONSUME);
}

bool Object_Finder_By_Id::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  Server_Side_Object *found = nullptr;
  Find_Single_Server(context, found);
  return Finder_Admission::Append_If_Present(results, found);
}

bool Object_Finder_By_Id::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  Client_Side_Object *found = nullptr;
  Find_Single_Client(context, found);
  return Finder_Admission::Append_If_Present(results, found);
}

bool Object_Finder_By_Id::Find_Single_Server(Server_Side_Object &, Server_Side_Object *&found) const {
  const Server *const server = Server::Instance();
  Server_Side_Object *const object = server == nullptr ? nullptr : server->Find_Object(networkId);
  found = object != nullptr && Finder_Admission::Is_Live(*object) ? object : nullptr;
  // True means that the question was answered, not that an object was found: no server, an unknown
  // id and an object that is not live all give null.
  return true;
}

bool Object_Finder_By_Id::Find_Single_Client(Client_Side_Object &, Client_Side_Object *&found) const {
  const Client *const client = Client::Instance();
  Client_Side_Object *const object = client == nullptr ? nullptr : client->Find_Object(networkId);
  found = object != nullptr && Finder_Admission::Is_Live(*object) ? object : nullptr;
  return true;
}

void Object_Finder_By_Id::Describe() { Set_Description("Specific ID '" + std::to_string(networkId) + "'"); }
