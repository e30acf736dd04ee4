#pragma once

#include "clientserver/Server_Manifestation.h"
#include "gameset/Item_Value_Map.h"

#include <cstdint>
#include <vector>

class Item_Bearer_Blueprint;
struct Item_Change;
class Text_File_Manipulator;

// The part of an object that carries items: its own amounts over its
// blueprint's, kept in step with the client replica through update code
// 214 for every item the clients may see, and saved as ITEM lines.
class Server_Item_Bearer : public virtual Server_Manifestation {
 public:
  static constexpr uint8_t UPDATE_ITEMS = 214;
  static constexpr uint8_t REQUEST_ITEM_LIST = 74;
  static constexpr uint8_t MESSAGE_ITEM_LIST = 75;
  static constexpr uint8_t REQUEST_SET_ITEMS = 76;
  static constexpr uint8_t MESSAGE_ITEM_MAP = 77;
  static constexpr uint8_t REQUEST_SET_ITEM = 92;
  static constexpr int32_t KEYWORD_ITEM = 13003;
  // A whole amount from 0 to this travels as one byte in code 214.
  static constexpr float LARGEST_BYTE_AMOUNT = 255.0f;

  // The blueprint belongs to the game set and outlives the object. The
  // most derived class builds the shared bases again with the same values.
  Server_Item_Bearer(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;

  // The own amount when the object has one, else the blueprint's.
  // "Actual Sight Range" of a body counts its height above the lowest
  // ground.
  float Get_Item(int16_t item) override;
  static constexpr float SIGHT_PER_UNIT_OF_HEIGHT = 0.12f;
  // Takes the blueprint's item part; none when it has none.
  virtual void Store_Item_Blueprint(Manifestor_Blueprint *blueprint);
  bool Has_Item(int16_t item) const;
  bool Has_Own_Item(int16_t item) const { return ownValues.Has_Value(item); }
  const Item_Value_Map &Own_Values() const { return ownValues; }
  const std::vector<int16_t> &Changed_Items() const { return changedItems; }

  void Set_Item(int32_t item, float value) override;
  void Decrease_Item(int32_t item, float amount) override;
  void Increase_Item(int32_t item, float amount) override;
  void Apply_Package(Package_Receipt &receipt) override;
  void Apply_Item_Change(const Item_Change &change);

  void Write_Creation_State(Network_Packet &packet) override;
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  bool Handle_Message(uint8_t code, Network_Packet &packet, Server_Side_Object *sender) override;

  bool Read_Keyword(Text_File_Parser &parser) override;
  bool Write_Block(Text_File_Writer &writer) override;
  static void Add_Keyword_Table(Text_File_Manipulator &manipulator);

 protected:
  void Write_Item_Piece(Network_Packet &packet) const;
  bool Read_Item_Keyword(Text_File_Parser &parser);
  void Write_Item_Lines(Text_File_Writer &writer) const;

 private:
  float Blueprint_Value(int16_t item) const;
  void Mark_Item_Changed(int16_t item);
  void Change_Item(int16_t item, float amount);
  bool Owner_Protects(int16_t item) const;
  bool Reports_Formation_Damage(int16_t item, float amount);
  void Send_Item_List(Network_Packet &packet, const Server_Side_Object *sender);
  bool Store_Items(Network_Packet &packet, Server_Side_Object *sender);
  bool Store_Item(Network_Packet &packet, Server_Side_Object *sender);
  bool Sender_Owns(const Server_Side_Object *sender) const;

  Item_Value_Map ownValues;
  const Item_Bearer_Blueprint *itemBlueprint = nullptr;
  std::vector<int16_t> changedItems;
};
