/*
 * Resolves the alias name to its index at load time, then removes that alias from the current
 * level and sends the index to the level's replica. Without a current level it does nothing.
 */
#include "behaviour/Clear_Alias_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "core/Text_File_Parser.h"
#include "gameset/Alias_Registry.h"
#include "gameset/Read_Declared_Name.h"
#include "players/Current_Server_Level.h"
#include "players/Server_Level.h"

Clear_Alias_Blueprint::Clear_Alias_Blueprint(Text_File_Parser &parser)
    : alias(Read_Declared_Name(parser, Alias_Registry::Names())) {
  // A negative index means the name gave no alias, and Execute has no check of its own.
  if (alias < 0) {
    OK = false;
  }
}

void Clear_Alias_Blueprint::Execute(Server_Side_Object *) {
  Server_Level *const level = Current_Server_Level();
  if (level == nullptr) {
    return;
  }
  level->Remove_Alias(alias);
  // The replica is not told about server-only aliases, so no packet is taken for them.
  if (!Alias_Registry::Is_Server_Only(alias)) {
    const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
    Network_Packet &packet = *packetLease;
    packet.Write_Bytes(&MESSAGE_CLEAR_ALIAS, 1);
    packet.Write_Int32(alias);
    level->Send_Packet(packet);
  }
}
