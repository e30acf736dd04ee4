#pragma once

#include "objects/Server_Item_Bearer.h"
#include "clientserver/Server_Spatial.h"

#include <cstdint>

class Building_Blueprint;

// A building site on the server: the place and heading where a building of
// its blueprint's building is to stand, with the items its blueprint
// declares (the work done so far). It has no body.
class Server_Building_Marker : public Server_Spatial, public Server_Item_Bearer {
 public:
  static constexpr int32_t SERVER_BUILDING_MARKER_ID = 2014;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Building_Marker(int32_t networkId, Manifestor_Blueprint *blueprint);

  // The site, then its place and heading, then the item bearer's ids.
  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The settlement that holds a site follows from the kind of building it
  // is for, by rules of its own: civic centres stay with the player's city
  // manager, civic buildings and wall pieces go to the nearest city, and a
  // site for a rural centre founds a town. False for a kind the game set
  // does not know.
  bool Join(Server_Side_Object *holder) override;
  // Only building-marker blueprints are taken.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // Place and heading, then the base's state and the items.
  void Write_Creation_State(Network_Packet &packet) override;
  // Position, heading and items; nothing for the other codes.
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  // POSITION and ORIENTATION, then the items and the base's lines.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;

  // The building to be built here; null without one.
  const Building_Blueprint *Building() const;

  // Puts the site's foundation down in its place for the site's player and
  // gives the site up; the foundation is what builders then work on. Null
  // when no raiser is installed or the foundation cannot stand there.
  using Raiser = Server_Side_Object *(*)(Server_Building_Marker &site);
  static void Install_Raiser(Raiser raiser);
  static bool Has_Raiser();
  // Builders sent to the site in one tick share the one foundation.
  Server_Side_Object *Raise_Foundation();

 private:
  int32_t raisedFoundationId = -1;
};
