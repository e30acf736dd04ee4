#include "clientserver/Server_Persistent.h"

Server_Persistent::Server_Persistent(const int32_t networkId) : Server_Side_Object(networkId) {}

bool Server_Persistent::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_PERSISTENT_ID) {
    *part = this;
    return true;
  }
  return Server_Side_Object::Query_Interface(interfaceId, part);
}

bool Server_Persistent::Write_Block(Text_File_Writer &) { return true; }

bool Server_Persistent::Read_Keyword(Text_File_Parser &) { return false; }
