#pragma once

#include "clientserver/Missile_Flight.h"
#include "objects/Server_Order_Processor.h"
#include "objects/Server_Physical_Object.h"

#include <cstdint>

// A missile on the server: a body in the world that carries items and takes orders.
class Server_Missile : public Server_Physical_Object, public Server_Order_Processor, public Missile_Flight {
 public:
  static constexpr int32_t NO_OBJECT = -1;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Missile(int32_t networkId, Manifestor_Blueprint *blueprint);

  // Its own id, then the body's, then the order queue's.
  bool Query_Interface(int32_t interfaceId, void **part) override;
  const Missile_Flight *Flight() const override { return this; }
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  // A missile keeps the height it is put at: it flies, where a body that
  // walks is put down on the ground.
  using Server_Physical_Object::Set_Position;
  void Set_Position(const Vec3<float> &newPosition, bool notify) override;
  // The body's piece, then the items'.
  void Write_Creation_State(Network_Packet &packet) override;
  // Animation, position, heading and items.
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  // The body, then the orders.
  void Update() override;
  void Resolve_References() override;
  // The body's lines, then the orders', the items' and the base's.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  static void Add_Keyword_Tables(Text_File_Manipulator &manipulator);
  // The flight under way, for the clients that join when a level starts:
  // the missile's id as the flight's key, the firing player's id, then the
  // flight as its launch told it. Nothing while no flight runs or no player
  // fired it. True when a record was written.
  bool Write_Flight(Network_Packet &packet) const;

  // Set by the flight as it goes; the struck object is kept by network id
  // so that its end leaves nothing dangling here.
  uint8_t Flight_State() const override { return flightState; }
  void Set_Flight_State(uint8_t state) { flightState = state; }
  int32_t Hit_Object_Id() const { return hitObjectId; }
  bool Has_Hit_Object() const override { return hitObjectId != NO_OBJECT; }
  void Set_Hit_Object_Id(int32_t networkId) { hitObjectId = networkId; }

 private:
  uint8_t flightState = FLYING;
  int32_t hitObjectId = NO_OBJECT;
};
