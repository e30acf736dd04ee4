/*
 * Ties blueprint classes to the server classes they build. One call sets a blueprint class's
 * static maker function, through which a blueprint creates its object, and registers the keyword
 * pair and child maker that turn a saved block back into the same class.
 */
#include "objects/Object_Kinds.h"

#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Container_Blueprint.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "gameset/Terrain_Zone_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Building_Marker.h"
#include "objects/Server_Character.h"
#include "objects/Server_Container.h"
#include "objects/Server_Marker.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Prop.h"
#include "objects/Server_Terrain_Zone.h"

void Install_Object_Kinds() {
  // The number is the block's opening keyword, and the closing one is 50 higher: 19000 ends with
  // 19050.
  Install_Object_Kind<Missile_Blueprint, Server_Missile>(19000, Server_Missile::SERVER_MISSILE_ID);
  Install_Object_Kind<Character_Blueprint, Server_Character>(19001, Server_Side_Object::SERVER_CHARACTER_ID);
  Install_Object_Kind<Building_Blueprint, Server_Building>(19002, Server_Side_Object::SERVER_BUILDING_ID);
  Install_Object_Kind<Prop_Blueprint, Server_Prop>(19003, Server_Prop::SERVER_PROP_ID);
  Install_Object_Kind<Container_Blueprint, Server_Container>(19004, Server_Container::SERVER_CONTAINER_ID);
  Install_Object_Kind<Marker_Blueprint, Server_Marker>(19006, Server_Marker::SERVER_MARKER_ID);
  Install_Object_Kind<Building_Marker_Blueprint, Server_Building_Marker>(
      19008, Server_Building_Marker::SERVER_BUILDING_MARKER_ID);
  // Only the maker is set, so this line registers no keyword pair for terrain zones.
  Terrain_Zone_Blueprint::Make_Server = &Make_Object_Of_Blueprint<Terrain_Zone_Blueprint, Server_Terrain_Zone>;
}
