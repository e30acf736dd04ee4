/*
 * Joins a place and an order processor into one replica and gives it an indicator once its
 * creation state is read. Item updates and messages go to the order side, other updates to the
 * spatial side. Selecting lights the indicator and shows the task markers, and deselecting undoes
 * both.
 */
#include "objects/Client_Marker.h"

#include "gameset/Marker_Blueprint.h"
#include "objects/Marker_Representation.h"

Client_Marker::Client_Marker(const int32_t networkId, Marker_Blueprint *const blueprint)
    : Client_Side_Object(networkId),
      Client_Manifestation(networkId, blueprint),
      Client_Spatial(networkId),
      Client_Order_Processor(networkId, blueprint) {}

bool Client_Marker::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_MARKER_ID) {
    *part = this;
    return true;
  }
  return Client_Spatial::Query_Interface(interfaceId, part) ||
         Client_Order_Processor::Query_Interface(interfaceId, part);
}

bool Client_Marker::Read_Creation_State(Network_Packet &packet) {
  // A piece that fails ends the reading before any indicator is made.
  if (!Client_Spatial::Read_Creation_State(packet) || !Client_Side_Object::Read_Creation_State(packet) ||
      !Read_Items(packet)) {
    return false;
  }
  auto *const kind = dynamic_cast<Marker_Blueprint *>(Blueprint());
  if (kind != nullptr) {
    kind->Apply_Indicators(*this);
  }
  // This comes after the reads, so the place and items are known by then. A blueprint of another
  // kind adds no indicators and passes a null model.
  representation = Make_Marker_Representation(*this, *this, kind != nullptr ? kind->Get_Representation() : nullptr);
  return true;
}

bool Client_Marker::Handle_Message(const uint8_t type, Network_Packet &packet) {
  return Client_Order_Processor::Handle_Message(type, packet);
}

void Client_Marker::On_Selected() {
  // Selection can come before the creation state was read. The task markers are shown even then.
  if (representation != nullptr) {
    representation->Set_Selected(true);
  }
  Show_Task_Markers();
}

void Client_Marker::On_Deselected() {
  if (representation != nullptr) {
    representation->Set_Selected(false);
  }
  Hide_Task_Markers();
}

bool Client_Marker::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  return type == UPDATE_ITEMS ? Client_Item_Bearer::Handle_State_Update(packet, type)
                              : Client_Spatial::Handle_State_Update(packet, type);
}
