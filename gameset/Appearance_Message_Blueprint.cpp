/*
 * Sends the look of found physical objects to their replicas: another blueprint's appearance, the
 * default one, or the shadow switched on or off. Execute finds the objects, borrows a packet, lets
 * the subclass fill it through Write_Message, and sends that same packet to each physical object.
 */
#include "gameset/Appearance_Message_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Read_Declared_Name.h"

void Appearance_Message_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  if (found.empty()) {
    return;
  }
  // Held in a named local because the packet belongs to the lease, which has to last until the
  // final send.
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  Write_Message(packet);
  for (Server_Side_Object *const object : found) {
    void *part = nullptr;
    if (object->Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part)) {
      object->Send_Packet(packet);
    }
  }
}

Adopt_Appearance_For_Blueprint::Adopt_Appearance_For_Blueprint(Text_File_Parser &parser) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  blueprint = gameSet != nullptr ? dynamic_cast<Physical_Object_Blueprint *>(gameSet->Parse_Blueprint_Reference(parser))
                                 : nullptr;
  // Stops here with the subtype, variant and finder unread.
  if (blueprint == nullptr) {
    OK = false;
    return;
  }
  parser.Read_Quoted_String(subtypeName, CONSUME);
  variant = Read_Declared_Name(parser, Game_Set::Appearance_Tags);
  if (variant < 0) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Adopt_Appearance_For_Blueprint::Write_Message(Network_Packet &packet) const {
  packet.Write_Bytes(&MESSAGE_ADOPT_APPEARANCE, 1);
  // The order is id, subtype, variant, and the reader must take them in the same order.
  packet.Write_Int32(blueprint->Get_Id());
  packet.Write_String(subtypeName);
  packet.Write_Int32(variant);
}

void Adopt_Default_Appearance_For_Blueprint::Write_Message(Network_Packet &packet) const {
  packet.Write_Bytes(&MESSAGE_ADOPT_APPEARANCE, 1);
  // With -1 for the id the message ends here, so it is shorter than the one above.
  packet.Write_Int32(-1);
}

void Shadow_Blueprint::Write_Message(Network_Packet &packet) const {
  // Write_Bytes needs an address, so the flag becomes a byte of its own: enabling sends 165 then
  // 1, disabling 165 then 0.
  const uint8_t value = on ? 1 : 0;
  packet.Write_Bytes(&MESSAGE_SHADOW, 1);
  packet.Write_Bytes(&value, 1);
}
