#include "gameset/Object_Finder_By_Id.h"

#include "clientserver/Client.h"
#include "clientserver/Server.h"
#include "core/Text_File_Parser.h"
#include "gameset/Finder_Admission.h"

#include <cctype>

bool Object_Finder_By_Id::Parse(Text_File_Parser &parser) {
  const char first = parser.Peek_Character();
  if (std::isdigit(static_cast<unsigned char>(first)) == 0 && first != '-' && first != '+') {
    return false;
  }
  return parser.Read_Int(networkId, CONSUME);
}

bool Object_Finder_By_Id::Find_Server(Server_Side_Object &, Server_Finder_Result_List &results) const {
  const Server *const server = Server::Instance();
  Server_Side_Object *const object = server == nullptr ? nullptr : server->Find_Object(networkId);
  return object != nullptr && Finder_Admission::Is_Live(*object) &&
         Finder_Admission::Append_If_Present(results, object);
}

bool Object_Finder_By_Id::Find_Client(Client_Side_Object &, Client_Finder_Result_List &results) const {
  const Client *const client = Client::Instance();
  Client_Side_Object *const object = client == nullptr ? nullptr : client->Find_Object(networkId);
  return object != nullptr && Finder_Admission::Is_Live(*object) &&
         Finder_Admission::Append_If_Present(results, object);
}

void Object_Finder_By_Id::Describe() { Set_Description("Specific ID '" + std::to_string(networkId) + "'"); }
