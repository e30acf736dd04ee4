#pragma once

#include "clientserver/Server_Manifestation.h"
#include "objects/Server_Spatial.h"

#include <cstdint>

class Building_Blueprint;

// A building site on the server: the place and heading where a building of
// its blueprint's building is to stand. It has no body. Its replica learns
// its blueprint, base block and associations.
class Server_Building_Marker : public Server_Spatial, public virtual Server_Manifestation {
 public:
  static constexpr int32_t SERVER_BUILDING_MARKER_ID = 2014;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Building_Marker(int32_t networkId, Manifestor_Blueprint *blueprint);

  // The site, then its place and heading, then the manifestation's ids.
  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The settlement that holds a site follows from the kind of building it
  // is for, by rules of its own: civic centres stay with the player's city
  // manager, civic buildings and wall pieces go to the nearest city, and a
  // site for a rural centre founds a town. False for a kind the game set
  // does not know.
  bool Join(Server_Side_Object *holder) override;
  // A site's replica has no place to move: it is never told of one.
  using Server_Spatial::Set_Position;
  void Set_Position(const Vec3<float> &newPosition, bool notify) override;
  // Only building-marker blueprints are taken.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // The replica is told what it reads: the base's state only.
  void Write_Creation_State(Network_Packet &packet) override;
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  // POSITION and ORIENTATION, then the base's lines.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;

  // The building to be built here; null without one.
  const Building_Blueprint *Building() const;
};
