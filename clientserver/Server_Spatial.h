#pragma once

#include "clientserver/CQuickObjectLookup.h"
#include "clientserver/Server_Directional.h"
#include "clientserver/Server_Positional.h"
#include "v/Structures/Spatial.h"

#include <cstdint>

// A server object with a place and a heading; the base of every kind that
// stands in the world. While it is in the object lookup its entry follows
// every change of its position.
class Server_Spatial : public Server_Positional, public Server_Directional, public virtual Spatial {
 public:
  static constexpr int32_t SERVER_SPATIAL_ID = 2011;

  explicit Server_Spatial(int32_t networkId);
  // Leaves the object lookup.
  ~Server_Spatial() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  using Server_Positional::Set_Position;
  void Set_Position(const Vec3<float> &newPosition, bool notify) override;
  // Turns at once, keeping the pitch; the replica hears of it.
  bool Face_Towards_Position(const Vec2<float> &point, Server_Movable_Instructor *instructor) override;

  // Position, then heading.
  void Write_Creation_State(Network_Packet &packet) override;
  // Whatever the code, the whole state goes, as in the creation state.
  void Write_Full_Update(Network_Packet &packet, uint8_t updateCode);
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  // The base lines, then POSITION and ORIENTATION.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  // POSITION and ORIENTATION.
  static void Add_Keyword_Tables(Text_File_Manipulator &manipulator);

  // The object's entry in the object lookup; null while it is not indexed.
  // The lookup alone sets it.
  CQuickObjectLookup::Entry *Lookup_Entry() const { return lookupEntry; }
  void Set_Lookup_Entry(CQuickObjectLookup::Entry *entry) { lookupEntry = entry; }

 private:
  CQuickObjectLookup::Entry *lookupEntry = nullptr;
};
