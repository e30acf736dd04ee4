/*
 * Keeps item amounts in two layers: the replica's own values, and the blueprint's starting amounts
 * where it has none. Packets fill the own values as a whole map or entry by entry, and
 * Set_Item_And_Send changes one here before it queues a request. Two changes also make sight be
 * counted again: a changed sight range entry does so for the body itself, and reconnaissance that
 * starts or stops does so for the bodies the player controls.
 */
#include "objects/Client_Item_Bearer.h"

#include "clientserver/Bit_Stream.h"
#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Owner.h"
#include "clientserver/Client_Spatial.h"
#include "objects/Server_Item_Bearer.h"
#include "terrain/Landscape.h"

namespace {

int32_t Client_Declared_Item_Count() { return Item_Declaration_Registry::Count(); }

bool Client_Item_Is_Protected(const int16_t item) {
  // A negative index is never protected, even if a well known id is negative too.
  return item >= 0 && (item == Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_HIT_POINTS) ||
                       item == Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_STRUCTURAL_INTEGRITY));
}

}  // namespace

Client_Item_Bearer::Client_Item_Bearer(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint) {
  // The cast gives null for a blueprint that carries no items, and starting amounts then read as
  // 0.
  itemBlueprint = dynamic_cast<const Item_Bearer_Blueprint *>(blueprint);
}

bool Client_Item_Bearer::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_ITEM_BEARER_ID) {
    *part = this;
    return true;
  }
  return Client_Manifestation::Query_Interface(interfaceId, part);
}

void Client_Item_Bearer::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  Store_Blueprint(newBlueprint);
  itemBlueprint = dynamic_cast<const Item_Bearer_Blueprint *>(newBlueprint);
}

float Client_Item_Bearer::Blueprint_Value(const int16_t item) const {
  return itemBlueprint != nullptr ? itemBlueprint->Get_Starting_Amount(item) : 0.0f;
}

float Client_Item_Bearer::Get_Item(const int16_t item) const {
  // An own value wins even when it is 0: an own 0 hides a starting amount of 50.
  const float value = ownValues.Has_Value(item) ? ownValues.Get_Value(item) : Blueprint_Value(item);
  void *part = nullptr;
  auto &self = const_cast<Client_Item_Bearer &>(*this);
  const Landscape *const landscape = Landscape::Current();
  // A range of 0 stays 0, so height alone never gives sight. The height is added only for a body
  // that has a place, and only while a landscape exists.
  if (value == 0.0f || landscape == nullptr || item != Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_ACTUAL_SIGHT_RANGE) ||
      !self.Query_Interface(PHYSICAL_OBJECT_ID, &part) || !self.Query_Interface(Client_Spatial::CLIENT_SPATIAL_ID, &part)) {
    return value;
  }
  // With a range of 5, a body at height 30 and the lowest ground at 10, the result is 5 plus 20
  // times the factor.
  return value + Server_Item_Bearer::SIGHT_PER_UNIT_OF_HEIGHT *
                     (static_cast<Client_Spatial *>(part)->Position().y - landscape->Lowest());
}

bool Client_Item_Bearer::Has_Item(const int16_t item) const {
  return ownValues.Has_Value(item) || (itemBlueprint != nullptr && itemBlueprint->Get_Starting_Items().Has_Value(item));
}

bool Client_Item_Bearer::Handle_Message(const uint8_t type, Network_Packet &packet) {
  switch (type) {
    case MESSAGE_ITEM_MAP: {
      // The old state must be taken before the read overwrites the values it depends on. The
      // comparison afterwards runs even if the read failed.
      const bool before = Reconnoitres();
      const bool read = ownValues.Read(packet, Client_Declared_Item_Count());
      Refresh_Reconnaissance(before);
      return read;
    }
    case MESSAGE_ITEM_LIST:
      return Read_Item_List(packet);
    default:
      return Client_Manifestation::Handle_Message(type, packet);
  }
}

bool Client_Item_Bearer::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  return type == UPDATE_ITEMS && Read_Changed_Items(packet);
}

bool Client_Item_Bearer::Read_Items(Network_Packet &packet) {
  return ownValues.Read(packet, Client_Declared_Item_Count());
}

// Each entry takes at least its index and a bit and a byte.
bool Client_Item_Bearer::Read_Changed_Items(Network_Packet &packet) {
  uint16_t count = 0;
  packet.Read_Bytes(&count, 2);
  // If an index takes 7 bits, an entry takes at least 16, so a count of 100 needs 1600 unread
  // bits. A count the packet cannot hold is turned away before the loop starts.
  const uint64_t smallestEntry = Bit_Stream::Ranged_Bit_Count(0, Client_Declared_Item_Count()) + 9u;
  if (packet.Has_Error() || count * smallestEntry > packet.Stream().Unread_Bit_Count()) {
    return false;
  }
  for (uint16_t i = 0; i < count; ++i) {
    const int32_t item = packet.Read_Ranged(0, Client_Declared_Item_Count());
    float value = 0.0f;
    // The bit chooses the form: one byte for a whole amount from 0 to 255, or four bytes for a
    // float.
    if (packet.Read_Bit()) {
      uint8_t small = 0;
      packet.Read_Bytes(&small, 1);
      value = small;
    } else {
      packet.Read_Bytes(&value, 4);
    }
    // The upper end of the range read above is the item count itself, which is no valid index.
    // Entries stored before a bad one stay stored.
    if (packet.Has_Error() || item >= Client_Declared_Item_Count()) {
      return false;
    }
    // A protected item is skipped only after its value has been read, so that the next entry
    // starts at the right bit.
    if (!Controller_Protects(static_cast<int16_t>(item))) {
      ownValues.Set_Value(static_cast<int16_t>(item), value);
      Refresh_Sight_For(static_cast<int16_t>(item));
    }
  }
  return true;
}

// A body whose sight changed shows the new reach at once.
void Client_Item_Bearer::Refresh_Sight_For(const int16_t item) {
  void *part = nullptr;
  // The first query only tests for a body. The second overwrites the pointer with the spatial part
  // that is used below, so their order matters.
  if (item == Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_ACTUAL_SIGHT_RANGE) &&
      Query_Interface(PHYSICAL_OBJECT_ID, &part) && Query_Interface(Client_Spatial::CLIENT_SPATIAL_ID, &part)) {
    static_cast<Client_Spatial *>(part)->Refresh_Sight_Area();
  }
}

bool Client_Item_Bearer::Reconnoitres() const {
  const int16_t item = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_RECONNAISSANCE);
  void *part = nullptr;
  // Anything that is not a player answers false, whatever its items say.
  return item >= 0 && const_cast<Client_Item_Bearer *>(this)->Query_Interface(CLIENT_PLAYER_ID, &part) &&
         Get_Item(item) > 0.0f;
}

// Whether a player's bodies see for its friends follows its scouting: when
// that starts or stops, their sight is counted again.
void Client_Item_Bearer::Refresh_Reconnaissance(const bool before) {
  const Client *const client = Client::Instance();
  if (client == nullptr || Reconnoitres() == before) {
    return;
  }
  // The walk covers all the client's objects and picks out the bodies whose controller is this
  // one.
  for (Client_Side_Object *object = client->First_Object(); object != nullptr;
       object = client->Next_Object(object->Network_Id())) {
    void *part = nullptr;
    if (object->Controller() == this && object->Query_Interface(PHYSICAL_OBJECT_ID, &part) &&
        object->Query_Interface(Client_Spatial::CLIENT_SPATIAL_ID, &part)) {
      static_cast<Client_Spatial *>(part)->Refresh_Sight_Area();
    }
  }
}

bool Client_Item_Bearer::Controller_Protects(const int16_t item) const {
  // The flag is looked up on the controller, not on this object. Without a controller of that type
  // nothing is protected.
  const auto *const owner = dynamic_cast<const Client_Owner *>(Controller());
  return Client_Item_Is_Protected(item) && owner != nullptr &&
         (owner->Cheat_Flags() & Client_Owner::CHEAT_PROTECT_HEALTH) != 0;
}

// Meant for the developer windows, none of which is open in play: read past.
bool Client_Item_Bearer::Read_Item_List(Network_Packet &packet) {
  const int32_t count = packet.Read_Int32();
  // Each entry is six bytes, or 48 bits. The product is taken in 64 bits because a count of 100
  // million already gives 4.8 billion, more than 32 bits hold.
  if (packet.Has_Error() || count < 0 || uint64_t(uint32_t(count)) * 48u > packet.Stream().Unread_Bit_Count()) {
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    uint8_t entry[6];
    packet.Read_Bytes(entry, 6);
  }
  return !packet.Has_Error();
}

void Client_Item_Bearer::Set_Item_And_Send(const int16_t item, const float value) {
  // Only an equal own value ends the call here. A value that merely equals the blueprint's is
  // still stored and sent.
  if (ownValues.Has_Value(item) && ownValues.Get_Value(item) == value) {
    return;
  }
  const bool before = Reconnoitres();
  ownValues.Set_Value(item, value);
  Refresh_Reconnaissance(before);
  Client *const client = Client::Instance();
  // Without a client the change stays local.
  if (client == nullptr) {
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  // The request is seven bytes: the code, the item index and the amount. The object it concerns is
  // named by the network id given to the queue.
  packet.Write_Bytes(&REQUEST_SET_ITEM, 1);
  packet.Write_Bytes(&item, 2);
  packet.Write_Bytes(&value, 4);
  client->Queue_Message(Network_Id(), packet);
}
