#pragma once

#include "objects/Server_Order_Processor.h"
#include "clientserver/Server_Spatial.h"

#include <cstdint>

class Marker_Blueprint;

// A marker on the server: a placed point with a heading, items and orders,
// but no body: nothing draws, sees or bumps into it.
class Server_Marker : public Server_Spatial, public Server_Order_Processor {
 public:
  static constexpr int32_t SERVER_MARKER_ID = 2017;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Marker(int32_t networkId, Manifestor_Blueprint *blueprint);

  // Its own id, then the place's and heading's, then the order queue's.
  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Only marker blueprints are taken.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // A marker stands on the ground, never on a lake's surface.
  void Start() override;
  // Place and heading, then the items and the base's state.
  void Write_Creation_State(Network_Packet &packet) override;
  // Position, heading and items; nothing for the other codes.
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  void Update() override;
  void Resolve_References() override;
  // POSITION and ORIENTATION, then the orders, the items and the base.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;

  // Turns level towards the point; false, turning nowhere, when the point
  // is the marker's own place.
  bool Face_Towards_Position(const Vec2<float> &point, Server_Movable_Instructor *instructor) override;
  bool Copy_Facing_Of(const float angles[2]) override;

 protected:
  // A marker its blueprint removes once nothing refers to it goes then.
  void On_No_Back_References() override;

 private:
  const Marker_Blueprint *Marker() const;

  // Once on the destruction register it stays there; a release made while
  // it is destroyed must not put it on again.
  bool removalRequested = false;
};
