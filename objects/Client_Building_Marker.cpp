/*
 * Mirrors a building site from the server by reading its place, state and items from the creation
 * packet, then making an indicator with the building's default animation and keeping that
 * indicator in the controlling player's colour.
 */
#include "objects/Client_Building_Marker.h"

#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "objects/Client_Owner.h"
#include "objects/Marker_Representation.h"

Client_Building_Marker::Client_Building_Marker(const int32_t networkId, Building_Marker_Blueprint *const blueprint)
    : Client_Side_Object(networkId),
      Client_Manifestation(networkId, blueprint),
      Client_Spatial(networkId),
      Client_Item_Bearer(networkId, blueprint) {}

bool Client_Building_Marker::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_BUILDING_MARKER_ID) {
    *part = this;
    return true;
  }
  return Client_Spatial::Query_Interface(interfaceId, part) || Client_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Client_Building_Marker::Read_Creation_State(Network_Packet &packet) {
  // The order is that of the packet, and the first part that fails stops the rest, leaving the
  // representation null.
  if (!Client_Spatial::Read_Creation_State(packet) || !Client_Side_Object::Read_Creation_State(packet) ||
      !Read_Items(packet)) {
    return false;
  }
  const auto *const kind = dynamic_cast<const Building_Marker_Blueprint *>(Blueprint());
  const Building_Blueprint *const building = kind != nullptr ? kind->Get_Building() : nullptr;
  representation =
      Make_Marker_Representation(*this, *this, building != nullptr ? building->Get_Default_Animation() : nullptr);
  // The controller may have been set before the representation existed, when Set_Controller could
  // colour nothing, so the colour is taken again here.
  Take_Player_Colour();
  return true;
}

void Client_Building_Marker::Set_Controller(Client_Side_Object *const player) {
  Client_Manifestation::Set_Controller(player);
  Take_Player_Colour();
}

void Client_Building_Marker::Take_Player_Colour() {
  const auto *const owner = dynamic_cast<const Client_Owner *>(Controller());
  // Either may still be missing, as this is called from both sides; whichever comes second does
  // the work.
  if (representation != nullptr && owner != nullptr) {
    representation->meshVariant = static_cast<uint32_t>(owner->Colour_Index());
  }
}

bool Client_Building_Marker::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  // Items go to one base and every other update type to the other.
  return type == UPDATE_ITEMS ? Client_Item_Bearer::Handle_State_Update(packet, type)
                              : Client_Spatial::Handle_State_Update(packet, type);
}
