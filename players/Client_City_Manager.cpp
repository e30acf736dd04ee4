/*
 * Keeps a player's city replicas and works out what placing a building would do to their walls.
 * Check_Placement runs the footprint's tile test, then either the city and wall rules with
 * Plan_Gatehouse, or the test that a building stands outside every city. These steps share
 * Placement_Work_State, Footprint_Placement_State and the tiles stored in the footprints, and
 * later steps overwrite what earlier ones left, so values are saved and put back in a fixed order.
 * End_Placement_Preview closes the sequence by dropping the plan, the preview model and the wall
 * lists.
 */
#include "players/Client_City_Manager.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Object_Parts.h"
#include "clientserver/Network_Packet.h"
#include "core/CStringTable.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Footprint_Placement_State.h"
#include "gameset/Ground_Height_Query.h"
#include "gameset/Placement_Check_Services.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "players/Client_City.h"
#include "players/Placement_Work_State.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"

namespace {

// Marks the references held by the city list, so that Release_Safe_Reference can tell them from
// those of the base class.
int32_t City_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Client City Manager City");
  return reason;
}

// Dereferences without a null test; this holds because Add_City admits only objects that have the
// Client_City part.
Client_City &City_Of(Client_Side_Object &city) { return *Part_Of<Client_City>(city, Client_City::CLIENT_CITY_ID); }

const char *const MUST_BE_OUTSIDE_CITY = "BUILDING_PLACEMENT_MUST_BE_OUTSIDE_CITY";
const Colour GATEHOUSE_PLANNED(0x0000FF00u);
const Colour GATEHOUSE_REFUSED(0x00FF0000u);

// The ground as the client draws it, else the landscape's.
class Client_Ground : public Ground_Height_Query {
 public:
  float Height_At(const float x, const float z) const override {
    if (const Scene_manager *const scene = Client_Landscape::Scene()) {
      return scene->Height_At(x, z);
    }
    const Landscape *const landscape = Landscape::Current();
    return landscape != nullptr ? landscape->Height_At(false, x, z) : 0.0f;
  }
};

// A null text means the caller wants only the yes or no answer.
void Write_Refusal(std::wstring *const text, const char *const key) {
  if (text != nullptr) {
    *text = Global_String_Table().LookupNarrow(key);
  }
}

}  // namespace

Client_City_Manager::Client_City_Manager(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Order_Processor(networkId, blueprint), cities(*this, City_Reason()),
      wallLayout(std::make_unique<Client_Wall>(this)) {}

// Cities are deleted in the body, while the manager is still whole, so calls they make back to it
// still reach this class's overrides and a live city list.
Client_City_Manager::~Client_City_Manager() {
  Drop_Preview();
  Delete_All_Cities();
}

bool Client_City_Manager::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_CITY_MANAGER_ID) {
    *part = this;
    return true;
  }
  return Client_Order_Processor::Query_Interface(interfaceId, part);
}

bool Client_City_Manager::Handle_Message(const uint8_t type, Network_Packet &packet) {
  return type == MESSAGE_RECTANGLE_REMOVED ? Read_Rectangle_Removed(packet)
                                           : Client_Order_Processor::Handle_Message(type, packet);
}

// Each city with the cell on an edge loses the first such rectangle.
bool Client_City_Manager::Read_Rectangle_Removed(Network_Packet &packet) {
  Tile_Coordinate cell;
  packet.Read_Bytes(&cell.x, 2);
  packet.Read_Bytes(&cell.z, 2);
  // Both coordinates are read before any city is touched, so a short packet changes nothing. A
  // cell that lies on no edge still counts as a handled message.
  if (packet.Has_Error()) {
    return false;
  }
  for (Client_Side_Object *const city : cities.Items()) {
    City_Of(*city).Remove_Rectangle_At(cell);
  }
  return true;
}

bool Client_City_Manager::Add_City(Client_Side_Object *const object) {
  // All refusals come before the first change, so a refused object keeps its controller and owner.
  // Refusing a duplicate also keeps Enable and Disable from reaching one city twice.
  if (object == nullptr || !Has_Part(*object, Client_City::CLIENT_CITY_ID) || cities.Contains(object)) {
    return false;
  }
  object->Set_Controller(this);
  object->Set_Owner(this);
  cities.Append(object);
  return true;
}

void Client_City_Manager::Remove_City(Client_Side_Object *const object) { cities.Remove(object); }

bool Client_City_Manager::Add_Member(Client_Side_Object *const object) { return Add_City(object); }

void Client_City_Manager::Release_Member(Client_Side_Object *const object) { Remove_City(object); }

void Client_City_Manager::Delete_All_Cities() { cities.Delete_All(); }

// Every disable reached the cities, so every enable that lowered the
// manager's count goes on to them.
bool Client_City_Manager::Enable() {
  if (!Client_Side_Object::Enable()) {
    return false;
  }
  for (Client_Side_Object *const city : cities.Items()) {
    city->Enable();
  }
  return true;
}

void Client_City_Manager::Disable() {
  Client_Side_Object::Disable();
  for (Client_Side_Object *const city : cities.Items()) {
    city->Disable();
  }
}

bool Client_City_Manager::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != City_Reason()) {
    return Client_Order_Processor::Release_Safe_Reference(target, reason);
  }
  // Forget gives false for a target that is not in the list, and only then is the reference
  // reported as unknown.
  return cities.Forget(target) || Report_Unknown_Safe_Reference(reason);
}

City &Client_City_Manager::City_At(const int32_t index) const {
  // An index out of range throws: at() checks the upper end, and a negative index becomes a very
  // large size_t that fails the same check.
  return City_Of(*cities.Items().at(static_cast<size_t>(index)));
}

// The first building of this player on the tile, as the placement checks
// see the client's tiles.
bool Client_City_Manager::Find_Own_Building_At(const Tile_Coordinate cell, Building_Facts &facts) const {
  Placement_Check_Services *const services = Placement_Check_Services::Get();
  const Client *const client = Client::Instance();
  if (services == nullptr || client == nullptr) {
    return false;
  }
  // Occupants without a building, unknown to the client or under another controller are passed
  // over. The facts are written only on a match and stay as they were on false.
  for (const Placement_Occupant &occupant : services->Get_Occupants(Placement_Check_Services::CLIENT, cell)) {
    const Client_Side_Object *const object = client->Find_Object(occupant.networkId);
    if (occupant.building != nullptr && object != nullptr && object->Controller() == this) {
      facts.type = occupant.building->Get_Building_Type();
      facts.facing = occupant.facing;
      return true;
    }
  }
  return false;
}

bool Client_City_Manager::Has_Building_Of_Type_At(const Tile_Coordinate cell, const int32_t buildingType) const {
  Placement_Check_Services *const services = Placement_Check_Services::Get();
  const Client *const client = Client::Instance();
  if (services == nullptr || client == nullptr) {
    return false;
  }
  // Looks through all occupants of the tile, so a second building of the player is found even
  // where Find_Own_Building_At would stop at the first.
  for (const Placement_Occupant &occupant : services->Get_Occupants(Placement_Check_Services::CLIENT, cell)) {
    const Client_Side_Object *const object = client->Find_Object(occupant.networkId);
    if (occupant.building != nullptr && object != nullptr && object->Controller() == this &&
        occupant.building->Get_Building_Type() == buildingType) {
      return true;
    }
  }
  return false;
}

void Client_City_Manager::Collect_Enclosed_Walls(const Tile_Coordinate a, const Tile_Coordinate b) {
  for (Client_Side_Object *const city : cities.Items()) {
    Client_City &replica = City_Of(*city);
    // Emptied before the walk, so walls from an earlier area do not carry over into
    // Enclosed_Wall_Count.
    replica.Release_Buildings();
    replica.For_Each_Inner_Cell(a, b);
  }
}

int32_t Client_City_Manager::Enclosed_Wall_Count() const {
  int32_t count = 0;
  for (Client_Side_Object *const city : cities.Items()) {
    count += City_Of(*city).Wall_Count();
  }
  return count;
}

void Client_City_Manager::Clear_Wall_Lists() {
  for (Client_Side_Object *const city : cities.Items()) {
    City_Of(*city).Release_Buildings();
  }
}

void Client_City_Manager::Show_Wall_Highlight(const bool on) {
  for (Client_Side_Object *const city : cities.Items()) {
    City_Of(*city).Show_Wall_Highlight(on);
  }
}

bool Client_City_Manager::Check_Placement(const Building_Blueprint &blueprint, const Vec3<float> &position,
                                          const float facing, std::wstring *const text, const bool wallMode) {
  // The footprint's computations keep their tiles in it.
  auto *const footprint = const_cast<Footprint_Blueprint *>(blueprint.Get_Footprint());
  // Without a footprint there are no tiles to test, and the placement is allowed.
  if (footprint == nullptr) {
    return true;
  }
  Placement_Work_State &state = Placement_Work_State::Get();
  state.Set_Candidate(&blueprint, facing);
  const int32_t type = blueprint.Get_Building_Type();
  // The wall pieces' own tests run in between and write their texts; the
  // building's refusal is given at the end.
  std::wstring tileText;
  bool tileOk = footprint->Check_Building_Placement(position, facing, &tileText, type);
  if (text != nullptr) {
    *text = tileText;
  }
  if (wallMode && footprint->Extends_Beyond_Cities_Client(type)) {
    // The wall style is held as a float item; the cast below drops any fraction.
    const float style = Get_Item(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_WALL_INDEX));
    wallLayout->Select_Style(static_cast<int32_t>(style));
    // What the last call left, its cities and gatehouse model, goes before the new plan is made.
    state.Clear_Cities();
    Drop_Preview();
    footprint->Compute_Wall_End_Tiles(facing);
    // The result is the string key of the refusal, or null when the city rules accept. It is
    // written out only after Plan_Gatehouse, so the wall preview is brought up to date for a
    // refused placement too.
    const char *const key = Check_Building_Placement(footprint->Get_Computed_Tiles(), *wallLayout, nullptr);
    const bool cityOk = key == nullptr;
    // The tile test again: the city's walk replaced the footprint's tiles.
    const bool tilesAgain = footprint->Check_Building_Placement(position, facing, nullptr, type);
    tileOk = tileOk && tilesAgain;
    Plan_Gatehouse(position, facing);
    // The wall pieces' own tests recorded themselves as the candidate.
    const bool planned = state.gatehousePlanned;
    state.Set_Candidate(&blueprint, facing);
    state.gatehousePlanned = planned;
    // The city's refusal goes first: when both tests fail, its text replaces the tile text.
    if (!cityOk) {
      Write_Refusal(text, key);
      return false;
    }
    if (!tileOk) {
      if (text != nullptr) {
        *text = tileText;
      }
      return false;
    }
    // With cellsOutside at 0 the placement stands without any wall; at 4, say, it stands only if
    // the layout has a wall to preview.
    return state.cellsOutside == 0 || wallLayout->Has_Preview();
  }
  // Also reached in wall mode when the footprint does not extend beyond the cities. One tile
  // inside a city is enough to refuse.
  if (tileOk && state.Must_Be_Outside_City()) {
    for (const Tile_Coordinate tile : footprint->Get_Computed_Tiles()) {
      if (Find_City_At(tile) != nullptr) {
        Write_Refusal(text, MUST_BE_OUTSIDE_CITY);
        return false;
      }
    }
  }
  return tileOk;
}

// Each path through here calls Re_Evaluate exactly once, whether or not a gatehouse is shown, so
// the wall preview matches the current plan on return.
void Client_City_Manager::Plan_Gatehouse(const Vec3<float> &position, const float facing) {
  Placement_Work_State &state = Placement_Work_State::Get();
  Building_Blueprint *const gatehouse = wallLayout->Piece(Wall::GATEHOUSE);
  auto *const gatehouseFootprint =
      gatehouse != nullptr ? const_cast<Footprint_Blueprint *>(gatehouse->Get_Footprint()) : nullptr;
  if (!state.createGatehouse || gatehouseFootprint == nullptr) {
    wallLayout->Re_Evaluate();
    return;
  }
  // The gatehouse's computation lays its own wall ends over the building's
  // perimeter, which the wall plan keeps.
  Footprint_Placement_State &perimeter = Footprint_Placement_State::Get();
  const Tile_Coordinate min = perimeter.wallEndA;
  const Tile_Coordinate max = perimeter.wallEndB;
  const Client_Ground ground;
  gatehouseFootprint->Compute_Placement_Client(position, facing, &ground);
  // Taken by value, as the shared state it comes from may be rewritten by the computations that
  // follow.
  const Vec3<float> at = perimeter.wallAnchor;
  state.gatehousePlanned = true;
  gatehouseFootprint->Compute_Tiles(at, facing);
  // A copy, so that the cells taken out of the wall below are those computed here, whatever the
  // position test does to the footprint's own tiles.
  const std::vector<Tile_Coordinate> tiles = gatehouseFootprint->Get_Computed_Tiles();
  const Landscape *const landscape = Landscape::Current();
  bool shown = false;
  if (landscape != nullptr && landscape->Contains(at.x, at.z) && No_Tile_In_City(tiles)) {
    // Set_Candidate makes the gatehouse the candidate for its own position test; the flag is
    // carried across so that its value outlasts the change. Check_Placement puts the real building
    // back afterwards.
    const bool createGatehouse = state.createGatehouse;
    state.Set_Candidate(gatehouse, facing);
    state.createGatehouse = createGatehouse;
    state.gatehousePlanned = gatehouse->Client_Position_Allowed(at, facing, 0);
    if (state.gatehousePlanned) {
      // The gatehouse's cells leave the queue before the wall is evaluated, otherwise wall pieces
      // would still be planned where it stands.
      wallLayout->Unqueue_Cells(tiles);
      wallLayout->Re_Evaluate();
      Show_Gatehouse_Preview(at, facing, *gatehouse);
      shown = true;
    }
  }
  if (!shown) {
    wallLayout->Re_Evaluate();
  }
  perimeter.wallEndA = min;
  perimeter.wallEndB = max;
  gatehouseFootprint->Clear_Tiles();
}

void Client_City_Manager::End_Placement_Preview() {
  wallLayout->Reset();
  Drop_Preview();
  // Must run before the lists are cleared: the highlight is taken off only buildings still listed,
  // so in the other order they would stay tinted.
  Show_Wall_Highlight(false);
  Clear_Wall_Lists();
}

void Client_City_Manager::Drop_Preview() { gatehousePreview.reset(); }

void Client_City_Manager::Show_Gatehouse_Preview(const Vec3<float> &position, const float facing,
                                                 const Building_Blueprint &gatehouse) {
  // The assignment destroys the previous model first, so a gatehouse that gives no preview model
  // leaves none behind.
  gatehousePreview = gatehouse.Make_Stampdown_Preview();
  if (gatehousePreview == nullptr) {
    return;
  }
  // Works on a copy because Add_Origin_Offset changes its argument and the caller's position must
  // stay as it is.
  Vec3<float> at = position;
  if (const Footprint_Blueprint *const footprint = gatehouse.Get_Footprint()) {
    footprint->Add_Origin_Offset(at, facing);
  }
  gatehousePreview->set_position(at, 0);
  const float angles[2] = {0.0f, facing};
  gatehousePreview->set_direction(angles);
  gatehousePreview->Set_Flag(Renderable::PICK_TARGET, false);
  // Plan_Gatehouse calls only once the flag is true, so its previews are green; red is for a call
  // made while the flag is false.
  gatehousePreview->tint = Placement_Work_State::Get().gatehousePlanned ? GATEHOUSE_PLANNED : GATEHOUSE_REFUSED;
  gatehousePreview->Set_Flag(Renderable::OWN_TINT, true);
  // The scene is handed the model by reference while gatehousePreview keeps ownership. Without a
  // scene the model is still kept, just not added to one.
  if (Scene_manager *const scene = Client_Landscape::Scene()) {
    scene->Add_Renderable(*gatehousePreview);
  }
}

// An empty tile list gives true.
bool Client_City_Manager::No_Tile_In_City(const std::vector<Tile_Coordinate> &tiles) const {
  for (const Tile_Coordinate tile : tiles) {
    if (Find_City_At(tile) != nullptr) {
      return false;
    }
  }
  return true;
}

// Answers from the lists as they stand now: after Clear_Wall_Lists it is false for every building.
bool Client_City_Manager::Any_City_Has_Wall(const Client_Side_Object *const building) const {
  for (Client_Side_Object *const city : cities.Items()) {
    if (City_Of(*city).Has_Wall(building)) {
      return true;
    }
  }
  return false;
}
