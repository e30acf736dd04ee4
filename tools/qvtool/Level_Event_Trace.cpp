/*
 * Two hooks feed the trace: a static observer on Server_Side_Object reports events, and the
 * server's local message listener sees packets, from which deletions are picked out. Both print to
 * standard output.
 */
#include "tools/qvtool/Level_Event_Trace.h"

#include "clientserver/Bit_Stream.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Game_Set.h"

#include <cstdio>
#include <string>

namespace {

double Trace_Now() { return static_cast<double>(Time_Manager::Server_Clock().Current_Time()); }

}  // namespace

Level_Event_Trace::Level_Event_Trace(Server &server) : server(server) {
  server.Set_Local_Message_Listener(this);
  Server_Side_Object::Observe_Events = [](const Server_Side_Object &receiver, const int32_t gameEvent) {
    // An index outside the table prints as its number: 7 with five events gives "<event 7>".
    const std::string name = gameEvent >= 0 && gameEvent < Game_Set::Game_Events.Count()
                                 ? Game_Set::Game_Events.Get(gameEvent)
                                 : "<event " + std::to_string(gameEvent) + ">";
    std::printf("event %g %d \"%s\"\n", Trace_Now(), receiver.Network_Id(), name.c_str());
  };
}

// The server must outlive the trace, since its listener is cleared here.
Level_Event_Trace::~Level_Event_Trace() {
  Server_Side_Object::Observe_Events = nullptr;
  server.Set_Local_Message_Listener(nullptr);
}

// The deletion message is the type byte alone.
void Level_Event_Trace::Message_Queued(const int32_t target, const Network_Packet &packet) {
  // The packet is const, so padding to whole bytes is done on a copy.
  Bit_Stream bits(packet.Stream().Byte_Length());
  bits.Append(packet.Stream());
  bits.Align_And_Pad();
  const uint8_t *const bytes = bits.Aligned_Data();
  if (bytes != nullptr && bits.Byte_Length() == 1 && bytes[0] == MESSAGE_OBJECT_DELETED) {
    std::printf("removed %g %d\n", Trace_Now(), target);
  }
}
