/*
 * Makes a plain physical object that can be queried, sent and saved: each call is passed on to the
 * physical object, the shared base or both, in a fixed order.
 */
#include "objects/Server_Prop.h"

Server_Prop::Server_Prop(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Physical_Object(networkId, blueprint) {}

bool Server_Prop::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_PROP_ID) {
    *part = this;
    return true;
  }
  return Server_Physical_Object::Query_Interface(interfaceId, part);
}

void Server_Prop::Write_Creation_State(Network_Packet &packet) {
  Server_Physical_Object::Write_Creation_State(packet);
  Server_Side_Object::Write_Creation_State(packet);
}

bool Server_Prop::Write_Block(Text_File_Writer &writer) {
  Write_Physical_Lines(writer);
  return Server_Persistent::Write_Block(writer);
}

bool Server_Prop::Read_Keyword(Text_File_Parser &parser) {
  // The base is asked only about keywords the body's reader did not take.
  return Read_Physical_Keyword(parser) || Server_Persistent::Read_Keyword(parser);
}
