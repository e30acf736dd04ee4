/*
 * Draws a developer overlay of who gathers what, with symbols for a player, its settlements,
 * armies and formations, and arrows to their members. Refresh_Schematics empties the registry and
 * calls Build_Schematic, which goes down through the groups before it places the player's own
 * symbol, because that place is worked out from the symbols the groups registered. Push_Group and
 * Drop_Group bracket each level that gathers symbols in this way, so arrows to the gathered
 * symbols have to be registered between the two.
 */
#include "players/Schematic_Overlay.h"

#include "clientserver/Server.h"
#include "objects/Client_Building.h"
#include "objects/Client_Character.h"
#include "objects/Client_Container.h"
#include "objects/Client_Prop.h"
#include "clientserver/Client_Spatial.h"
#include "objects/Schematic.h"
#include "objects/Schematic_Registry.h"
#include "players/Client_Army.h"
#include "players/Client_City.h"
#include "players/Client_Formation.h"
#include "players/Client_Player.h"
#include "players/Client_Settlement.h"
#include "clientserver/Player_Colour_Table.h"
#include "players/Computer_Player.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t OPAQUE = 0xFF000000u;

}  // namespace

bool Overlay_Place(Client_Side_Object &object, Vec3<float> &place) {
  const auto *const spatial = dynamic_cast<const Client_Spatial *>(&object);
  // The caller's place keeps its old value here, so the result must be tested before place is
  // used.
  if (spatial == nullptr) {
    return false;
  }
  place = spatial->Position();
  return true;
}

uint32_t Controller_Colour(const Client_Side_Object &object) {
  const auto *const player = dynamic_cast<const Client_Player *>(object.Controller());
  // An index outside the table is pulled to the nearer end: -1 gives entry 0, and
  // PLAYER_COLOUR_COUNT gives the last entry.
  const int32_t index = player != nullptr ? std::clamp(player->Colour_Index(), 0, PLAYER_COLOUR_COUNT - 1) : 0;
  // With the alpha bits forced on the result cannot be 0, which Register_Group_Arrows takes to
  // mean each symbol's own colour.
  return OPAQUE | Player_Colour_Table[index];
}

void Register_Arrow(Schematic_Registry &registry, const Vec3<float> &from, Client_Side_Object &member,
                    const uint32_t colour) {
  Vec3<float> to;
  if (!Overlay_Place(member, to)) {
    return;
  }
  if (Schematic_Line *const arrow =
          Schematic_Line::Create_Arrow(from, to, colour, ARROW_START_OFFSET, ARROW_END_EXTENSION)) {
    registry.Set_Object_Schematic(member, arrow);
  }
}

// The group is copied first: registering an arrow may replace a symbol the
// group lists.
void Register_Group_Arrows(Schematic_Registry &registry, const Vec3<float> &from, const uint32_t colour) {
  const std::vector<Schematic_Registry::Group_Entry> gathered = registry.Top_Group();
  for (const Schematic_Registry::Group_Entry &entry : gathered) {
    const uint32_t lineColour = colour != 0 ? colour : Controller_Colour(*entry.object);
    // The arrow ends at the gathered symbol's place, not at the object's, so it meets the raised
    // symbol.
    if (Schematic_Line *const arrow = Schematic_Line::Create_Arrow(from, entry.renderable->position, lineColour,
                                                                   ARROW_START_OFFSET, ARROW_END_EXTENSION)) {
      registry.Set_Object_Schematic(*entry.object, arrow);
    }
  }
}

// --- The groups' own symbols.

namespace {

// The height of the highest member with a place: the first one's, raised
// only by a member strictly higher. False when no member has a place.
bool Highest_Member(const std::vector<Client_Side_Object *> &members, float &height) {
  // When nothing is found height is not written, so a caller that ignores the result must set it
  // first, as Client_Army does with 0.
  bool found = false;
  for (Client_Side_Object *const member : members) {
    Vec3<float> place;
    if (Overlay_Place(*member, place) && (!found || place.y > height)) {
      height = place.y;
      found = true;
    }
  }
  return found;
}

bool Schematic_Is_Kind(Client_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  return object.Query_Interface(interfaceId, &part);
}

// The mean place of the objects that have one; false when none has.
bool Mean_Place(const std::vector<Client_Side_Object *> &objects, Vec3<float> &mean) {
  Vec3<float> sum = {0.0f, 0.0f, 0.0f};
  uint32_t count = 0;
  for (Client_Side_Object *const object : objects) {
    Vec3<float> place;
    if (Overlay_Place(*object, place)) {
      sum = {sum.x + place.x, sum.y + place.y, sum.z + place.z};
      ++count;
    }
  }
  // Leaving before the division also keeps the caller's mean unchanged, which lets a formation
  // without placed members fall back on its own position.
  if (count == 0) {
    return false;
  }
  const float n = static_cast<float>(count);
  mean = {sum.x / n, sum.y / n, sum.z / n};
  return true;
}

// Where a player without groups stands when it has neither characters nor
// buildings.
constexpr Vec3<float> PLAYER_FALLBACK_PLACE = {100.0f, 0.0f, 100.0f};

}  // namespace

// The highest member, searched among the characters, then the buildings,
// then the building markers, gives the height.
void Client_Settlement::Show_Schematic(Schematic_Registry &registry) {
  std::vector<Client_Side_Object *> searched = Characters();
  searched.insert(searched.end(), Buildings().begin(), Buildings().end());
  searched.insert(searched.end(), Building_Markers().begin(), Building_Markers().end());
  float height = 0.0f;
  const bool hasMember = Highest_Member(searched, height);
  if (!hasMember) {
    height = Position().y;
  }
  // Only the height comes from the members. With the highest at 20 the symbol stands at 50; with
  // no placed member and the settlement at 5 it stands at 35.
  const Vec3<float> point = {Position().x, height + OVERLAY_RAISE, Position().z};
  Schematic *const symbol = Schematic_Is_Kind(*this, Client_City::CLIENT_CITY_ID)
                                ? Create_City_Schematic(point, *this)
                                : Create_Village_Schematic(point, *this);
  if (symbol == nullptr) {
    return;
  }
  registry.Set_Group_Schematic(*this, symbol);
  if (hasMember) {
    Add_Member_Arrows(registry, *symbol);
  }
}

void Client_Settlement::Add_Member_Arrows(Schematic_Registry &registry, const Renderable &schematic) {
  // Building markers can raise the symbol but get no arrow, as they are not in either list.
  for (const std::vector<Client_Side_Object *> *const list : {&Buildings(), &Characters()}) {
    for (Client_Side_Object *const member : *list) {
      Register_Arrow(registry, schematic.position, *member, Controller_Colour(*member));
    }
  }
}

// The height starts from the army's characters and may be raised by the symbols that its
// formations and sub-armies register in the pushed group. The army's own symbol is registered
// after the group is dropped, so that it counts for the caller's group and not for its own.
void Client_Army::Show_Schematic(Schematic_Registry &registry) {
  registry.Push_Group();
  float top = 0.0f;
  Highest_Member(Characters(), top);
  Vec3<float> point = Position();
  if (!Formations().empty() || !Sub_Armies().empty()) {
    for (Client_Side_Object *const formation : Formations()) {
      if (auto *const part = dynamic_cast<Client_Formation *>(formation)) {
        part->Build_Schematic(registry);
      }
    }
    for (Client_Side_Object *const army : Sub_Armies()) {
      if (auto *const part = dynamic_cast<Client_Army *>(army)) {
        part->Show_Schematic(registry);
      }
    }
    float groupHeight = 0.0f;
    // Group_Centre also writes the centre into point, so the symbol moves over the gathered
    // symbols even when their height does not exceed top.
    if (registry.Group_Centre(point, groupHeight) && groupHeight > top) {
      top = groupHeight;
    }
  }
  // A top of 0 or below gives way to the height of point. Characters at 12 and a group height of
  // 50 give 80; a top of 0 with point at 5 gives 35.
  point.y = (top > 0.0f ? top : point.y) + OVERLAY_RAISE;
  // This must run before Drop_Group, while the top group is still this army's own.
  Register_Group_Arrows(registry, point, Controller_Colour(*this));
  registry.Drop_Group();
  if (Schematic *const symbol = Create_Army_Schematic(point, *this)) {
    registry.Set_Group_Schematic(*this, symbol);
  }
  for (Client_Side_Object *const character : Characters()) {
    Register_Arrow(registry, point, *character, Controller_Colour(*character));
  }
}

void Client_Formation::Build_Schematic(Schematic_Registry &registry) {
  Vec3<float> point = Position();
  float top = 0.0f;
  // The mean gives x and z, the highest member gives y. Members at heights 2 and 6 have a mean of
  // 4, but the symbol goes to 6 + 30 = 36.
  if (Mean_Place(Members(), point) && Highest_Member(Members(), top)) {
    point.y = top;
  }
  point.y += OVERLAY_RAISE;
  for (Client_Side_Object *const member : Members()) {
    Register_Arrow(registry, point, *member, Controller_Colour(*member));
  }
  if (Schematic *const symbol = Create_Formation_Schematic(point, *this)) {
    registry.Set_Group_Schematic(*this, symbol);
  }
}

// Groups register their symbols first. If there are any, the player's symbol stands over their
// centre; otherwise it stands over the mean of the characters, then of the buildings, then at the
// fallback place, with its height taken from the ground.
void Client_Player::Build_Schematic(Schematic_Registry &registry) {
  registry.Push_Group();
  for (Client_Side_Object *const member : members) {
    if (auto *const settlement = dynamic_cast<Client_Settlement *>(member)) {
      settlement->Show_Schematic(registry);
    } else if (auto *const army = dynamic_cast<Client_Army *>(member)) {
      army->Show_Schematic(registry);
    } else if (auto *const formation = dynamic_cast<Client_Formation *>(member)) {
      formation->Build_Schematic(registry);
    }
  }
  Vec3<float> centre;
  float height = 0.0f;
  if (registry.Group_Centre(centre, height)) {
    centre.y = height + OVERLAY_RAISE;
    // Colour 0 gives each arrow the colour of the gathered object's controller.
    Register_Group_Arrows(registry, centre, 0);
  } else {
    std::vector<Client_Side_Object *> characters;
    std::vector<Client_Side_Object *> buildings;
    for (Client_Side_Object *const member : members) {
      if (Schematic_Is_Kind(*member, Client_Character::CLIENT_CHARACTER_ID)) {
        characters.push_back(member);
      } else if (Schematic_Is_Kind(*member, Client_Building::CLIENT_BUILDING_ID)) {
        buildings.push_back(member);
      }
    }
    // Buildings are tried only when no character has a place, since the second call is skipped
    // once the first succeeds.
    if (!Mean_Place(characters, centre) && !Mean_Place(buildings, centre)) {
      centre = PLAYER_FALLBACK_PLACE;
    }
    const Landscape *const ground = Landscape::Current();
    // This overwrites the mean height as well as the fallback's; without a landscape the symbol
    // stands at 30.
    centre.y = (ground != nullptr ? ground->Height_At(centre.x, centre.z) : 0.0f) + OVERLAY_RAISE;
  }
  registry.Drop_Group();
  if (Schematic *const symbol = Create_Player_Schematic(centre, *this)) {
    registry.Set_Group_Schematic(*this, symbol);
  }
  for (Client_Side_Object *const member : members) {
    // Groups are left out because their symbols got arrows above; these are the members that stand
    // directly under the player.
    if (Schematic_Is_Kind(*member, Client_Character::CLIENT_CHARACTER_ID) ||
        Schematic_Is_Kind(*member, Client_Building::CLIENT_BUILDING_ID) ||
        Schematic_Is_Kind(*member, Client_Container::CLIENT_CONTAINER_ID) ||
        Schematic_Is_Kind(*member, Client_Prop::CLIENT_PROP_ID)) {
      Register_Arrow(registry, centre, *member, Controller_Colour(*member));
    }
  }
}

// The computer player of the same network id colours what its schedules
// work on, when its server runs in this process.
void Client_Player::Refresh_Schematics() {
  // Deleting comes before the test of the switches, so turning the overlay off also clears what
  // was drawn.
  schematics->Delete_All_Schematics();
  if (!developerView || !showSchematic) {
    return;
  }
  Build_Schematic(*schematics);
  const Server *const server = Server::Instance();
  Server_Side_Object *const twin = server != nullptr ? server->Find_Object(Network_Id()) : nullptr;
  void *part = nullptr;
  if (twin != nullptr && twin->Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
    // A player without a computer controller adds nothing more to the overlay.
    if (Computer_Player *const controller = static_cast<Server_Player *>(part)->Get_AI_Controller()) {
      controller->Show_Schematics(*schematics);
    }
  }
}
