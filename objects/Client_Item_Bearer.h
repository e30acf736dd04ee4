#pragma once

#include "clientserver/Client_Manifestation.h"
#include "gameset/Item_Value_Map.h"

#include <cstdint>

class Item_Bearer_Blueprint;

// The replica's items: what the server sent of its own amounts, over the
// blueprint's. Kept in step by code 214, message 77 and the creation state.
class Client_Item_Bearer : public virtual Client_Manifestation {
 public:
  static constexpr int32_t CLIENT_ITEM_BEARER_ID = 1009;
  static constexpr int32_t CLIENT_PLAYER_ID = 1006;
  static constexpr uint8_t UPDATE_ITEMS = 214;
  static constexpr uint8_t MESSAGE_ITEM_LIST = 75;
  static constexpr uint8_t MESSAGE_ITEM_MAP = 77;
  static constexpr uint8_t REQUEST_SET_ITEM = 92;

  // The most derived class builds the shared bases again with the same
  // values.
  Client_Item_Bearer(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // "Actual Sight Range" of a body counts its height above the lowest
  // ground, as on the server.
  float Get_Item(int16_t item) const override;
  bool Has_Item(int16_t item) const;
  const Item_Value_Map &Own_Values() const { return ownValues; }

  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
  // The creation state's item piece.
  bool Read_Items(Network_Packet &packet);
  // What the interface sets: stored here and sent to the server twin.
  void Set_Item_And_Send(int16_t item, float value);
  // A player scouts for its friends while its "Reconnaissance" is above 0.
  bool Reconnoitres() const;

 private:
  float Blueprint_Value(int16_t item) const;
  bool Read_Changed_Items(Network_Packet &packet);
  bool Read_Item_List(Network_Packet &packet);
  bool Controller_Protects(int16_t item) const;
  void Refresh_Sight_For(int16_t item);
  void Refresh_Reconnaissance(bool before);

  Item_Value_Map ownValues;
  const Item_Bearer_Blueprint *itemBlueprint = nullptr;
};
