/*
 * Keeps a city's members, perimeter and place on the server in step with each other. Buildings
 * come in through Adopt and leave through Release_Member; a civic centre doing either moves the
 * city, and the last building leaving registers the city for destruction. Rectangles are added and
 * removed through overrides of City's methods, which also inform the replica or retire an empty
 * city. For a growing perimeter, Clear_Wall_List, a run of Visit_Cell and Demolish_Walls are
 * called in that order, sharing wallList, whose entries are held by safe references until each is
 * released.
 */
#include "players/Server_City.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Subordinate_Finder.h"
#include "core/Keyword_Table.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Manipulator.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Footprint_Placement_State.h"
#include "gameset/Object_Class_Code.h"
#include "objects/Server_Building.h"
#include "players/Placement_Work_State.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"

#include <algorithm>
#include <limits>

namespace {

// Registered once, on first use. The same number must be given when a wall is listed and when it
// is released, because Release_Safe_Reference recognises wall list entries by it.
int32_t Wall_List_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("City Wall List");
  return reason;
}

Server_Building *Building_Part(Server_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Server_Side_Object::SERVER_BUILDING_ID, &part) ? static_cast<Server_Building *>(part)
                                                                               : nullptr;
}

const Building_Blueprint *Server_City_Building_Blueprint_Of(const Server_Building &building) {
  return dynamic_cast<const Building_Blueprint *>(building.Blueprint());
}

// Gives -1 both for an object that is no building and for a building whose blueprint is not a
// Building_Blueprint, so callers need no null checks of their own.
int32_t Server_City_Building_Type_Of(Server_Side_Object &object) {
  const Server_Building *const building = Building_Part(object);
  const Building_Blueprint *const blueprint =
      building != nullptr ? Server_City_Building_Blueprint_Of(*building) : nullptr;
  return blueprint != nullptr ? blueprint->Get_Building_Type() : -1;
}

// Relies on the order of the enumerators: a type inserted between WALL and GATEHOUSE counts as a
// wall and can be demolished when a perimeter grows.
bool Is_Wall_Building(const int32_t type) {
  return type >= Building_Blueprint::WALL && type <= Building_Blueprint::GATEHOUSE;
}

// Sends the low byte first whatever the host's byte order. Going through uint16_t keeps the shift
// free of sign: -2 becomes 0xFFFE and is sent as FE, FF.
void Write_Int16(Network_Packet &packet, const int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  const uint8_t bytes[2] = {static_cast<uint8_t>(bits & 0xffu), static_cast<uint8_t>(bits >> 8)};
  packet.Write_Bytes(bytes, 2);
}

void Write_Rectangle(Network_Packet &packet, const Tile_Rect &rect) {
  Write_Int16(packet, rect.x0);
  Write_Int16(packet, rect.z0);
  Write_Int16(packet, rect.x1);
  Write_Int16(packet, rect.z1);
}

// Must be asked before narrowing a parsed number: 40000 cast to int16_t would become -25536 and
// put a corner on the far side of the map.
bool Fits_Int16(const int32_t value) {
  return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

}  // namespace

// Server_Persistent and Server_Manifestation are virtual bases, so this class constructs them
// itself and the initialisers Server_Settlement has for them are skipped. That is why the id and
// blueprint are passed more than once.
Server_City::Server_City(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Settlement(networkId, blueprint) {}

Server_City::~Server_City() {
  Clear_Wall_List();
  // A placement test's record must not outlive the city it names.
  Placement_Work_State::Get().Forget_City(this);
}

bool Server_City::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_CITY_ID) {
    *part = this;
    return true;
  }
  return Server_Settlement::Query_Interface(interfaceId, part);
}

bool Server_City::Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) {
  if (Is_Disabled() || Is_Terminated()) {
    return false;
  }
  if (filter.Object_Class() == OBJECT_CLASS_CITY) {
    return Server_Side_Object::Finder_Filter(filter, results);
  }
  return Server_Settlement::Finder_Filter(filter, results);
}

bool Server_City::Adopt(Server_Side_Object *const object) {
  // The null test must come first, as Building_Part takes a reference. Null, the city itself and
  // anything but a building get the settlement's answer.
  if (object == nullptr || object == this || Building_Part(*object) == nullptr) {
    return Server_Settlement::Adopt(object);
  }
  Take_Member(Building_List(), *object);
  // A centre adopted twice must be listed once, or it would weigh double in the mean that
  // Update_Position takes.
  if (Server_City_Building_Type_Of(*object) == Building_Blueprint::CIVIC_CENTER &&
      std::find(civicCentres.begin(), civicCentres.end(), object) == civicCentres.end()) {
    civicCentres.push_back(object);
    Update_Position();
  }
  return true;
}

void Server_City::Release_Member(Server_Side_Object *const member) {
  if (member == nullptr || Building_Part(*member) == nullptr) {
    Server_Settlement::Release_Member(member);
    return;
  }
  // The member leaves both lists before the position is worked out again. When the last centre
  // goes, Update_Position falls back on the buildings, and the leaving one must no longer be among
  // them.
  const auto centre = std::find(civicCentres.begin(), civicCentres.end(), member);
  const bool wasCentre = centre != civicCentres.end();
  if (wasCentre) {
    civicCentres.erase(centre);
  }
  std::vector<Server_Side_Object *> &buildings = Building_List();
  const auto found = std::find(buildings.begin(), buildings.end(), member);
  if (found != buildings.end()) {
    Report_If_Lost(*member);
    buildings.erase(found);
  }
  if (wasCentre) {
    Update_Position();
  }
  // Remaining rectangles do not keep the city: it goes with its last building, whereas
  // Remove_Rectangle_At asks for both lists to be empty.
  if (buildings.empty()) {
    Remove_If_Empty();
  }
}

void Server_City::Remove_If_Empty() {
  // A city already ending must not be registered again. Server_City_Manager::Release_Cities relies
  // on this when it marks its cities terminated before their members leave.
  if (Is_Terminated()) {
    return;
  }
  if (Server *const server = Server::Instance()) {
    server->Register_Destruction(this);
  }
}

void Server_City::Update_Position() {
  // Centres outweigh the other buildings entirely: with centres at x 10 and 30 the city stands at
  // x 20, wherever its houses are.
  const std::vector<Server_Side_Object *> &from = civicCentres.empty() ? Buildings() : civicCentres;
  Vec3<float> sum = {0.0f, 0.0f, 0.0f};
  float pitch = 0.0f;
  float heading = 0.0f;
  int32_t count = 0;
  for (Server_Side_Object *const member : from) {
    void *part = nullptr;
    if (!member->Query_Interface(SERVER_SPATIAL_ID, &part)) {
      continue;
    }
    const auto &place = *static_cast<Server_Spatial *>(part);
    sum = {sum.x + place.position.x, sum.y + place.position.y, sum.z + place.position.z};
    pitch += place.pitch;
    heading += place.heading;
    ++count;
  }
  // No member with a place leaves the city where it was and avoids dividing by zero.
  if (count == 0) {
    return;
  }
  const float n = static_cast<float>(count);
  Vec3<float> mean = {sum.x / n, sum.y / n, sum.z / n};
  // The centres' mean is put on the ground: a city between two hills
  // stands on the valley floor, not in the air between them.
  if (!civicCentres.empty()) {
    if (const Landscape *const ground = Landscape::Current()) {
      mean.y = ground->Height_At(false, mean.x, mean.z);
    }
  }
  Set_Position(mean, true);
  Set_Heading(pitch / n, heading / n, true);
}

void Server_City::Write_Creation_State(Network_Packet &packet) {
  // Has to happen before the count is written below, so that rebuilt rectangles are part of the
  // same state.
  if (Rectangles().empty()) {
    Rebuild_Rectangles_From_Buildings();
  }
  Server_Settlement::Write_Creation_State(packet);
  packet.Write_Int32(static_cast<int32_t>(Rectangles().size()));
  for (const Tile_Rect &rect : Rectangles()) {
    Write_Rectangle(packet, rect);
  }
}

// A city saved without its perimeter takes back the one its buildings'
// walls would have drawn.
void Server_City::Rebuild_Rectangles_From_Buildings() {
  // The footprint computations leave their results in this shared state, so each building's wall
  // ends must be read before the next building is computed.
  Footprint_Placement_State &state = Footprint_Placement_State::Get();
  for (Server_Side_Object *const member : Buildings()) {
    Server_Building *const building = Building_Part(*member);
    const Building_Blueprint *const blueprint =
        building != nullptr ? Server_City_Building_Blueprint_Of(*building) : nullptr;
    Footprint_Blueprint *const footprint =
        blueprint != nullptr ? const_cast<Footprint_Blueprint *>(blueprint->Get_Footprint()) : nullptr;
    if (footprint == nullptr) {
      continue;
    }
    footprint->Compute_Tiles(building->position, building->heading);
    footprint->Compute_Wall_End_Tiles(building->heading);
    // A rectangle whose border the city already covers is left out, so neighbouring buildings add
    // no needless ones.
    if (!Covers_Border(state.wallEndA.x, state.wallEndA.z, state.wallEndB.x, state.wallEndB.z)) {
      // Calls City's version by name to pass by the override, which would send a message for each
      // rectangle while the creation state that carries them is still being written.
      City::Add_Rectangle_Corners(state.wallEndA, state.wallEndB);
    }
  }
}

bool Server_City::Write_Block(Text_File_Writer &writer) {
  // Both results are taken before they are combined, so a failure among the members does not keep
  // the base lines and rectangles from being written.
  const bool members = Server_Settlement::Write_Block(writer);
  const bool base = Server_Persistent::Write_Block(writer);
  for (const Tile_Rect &rect : Rectangles()) {
    writer.Write_Indented_Keyword(KEYWORD_RECTANGLE, NO_LINE_END);
    writer.Write_Int(rect.x0, NO_LINE_END);
    writer.Write_Int(rect.z0, NO_LINE_END);
    writer.Write_Int(rect.x1, NO_LINE_END);
    writer.Write_Int(rect.z1, LINE_END);
  }
  writer.Write_Newline();
  return members && base;
}

bool Server_City::Read_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() == KEYWORD_RECTANGLE) {
    Read_Rectangle(parser);
    return true;
  }
  return Server_Settlement::Read_Keyword(parser);
}

// A line that does not make a valid rectangle is passed over.
void Server_City::Read_Rectangle(Text_File_Parser &parser) {
  int32_t values[4] = {};
  for (int32_t &value : values) {
    // The first number that is missing or out of range ends the line, and no part of it reaches
    // the perimeter.
    if (!parser.Read_Int(value, CONSUME) || !Fits_Int16(value)) {
      return;
    }
  }
  Add_Rectangle_Bounds(static_cast<int16_t>(values[0]), static_cast<int16_t>(values[1]),
                       static_cast<int16_t>(values[2]), static_cast<int16_t>(values[3]));
}

void Server_City::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // The cast also yields null for a null blueprint, so a city cannot lose its blueprint through
  // this call.
  if (dynamic_cast<City_Blueprint *>(newBlueprint) == nullptr) {
    return;
  }
  Store_Item_Blueprint(newBlueprint);
  Server_Settlement::Set_Blueprint(newBlueprint);
}

// Drops one wall from the list when its reference has to go. The entry is erased before the wall
// is told, so the list no longer names it during that call. A reason or target not found here is
// passed on to the settlement.
bool Server_City::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason == Wall_List_Reason()) {
    const auto found = std::find_if(wallList.begin(), wallList.end(), [target](Server_Side_Object *const wall) {
      return static_cast<Safe_Reference_Target *>(wall) == target;
    });
    if (found != wallList.end()) {
      Server_Side_Object *const wall = *found;
      wallList.erase(found);
      wall->Release_Back_Reference(this, reason, __LINE__, __FILE__);
      return true;
    }
  }
  return Server_Settlement::Release_Safe_Reference(target, reason);
}

bool Server_City::Add_Rectangle_Corners(const Tile_Coordinate a, const Tile_Coordinate b) {
  // City decides first; a refused rectangle sends nothing. An accepted one costs nine bytes: the
  // message code and four coordinates of two bytes.
  if (!City::Add_Rectangle_Corners(a, b)) {
    return false;
  }
  const Network_Packet_Pool::Lease lease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *lease;
  packet.Write_Bytes(&MESSAGE_RECTANGLE_ADDED, 1);
  Write_Rectangle(packet, {a.x, a.z, b.x, b.z});
  Send_Packet(packet);
  return true;
}

bool Server_City::Remove_Rectangle_At(const Tile_Coordinate cell) {
  if (!City::Remove_Rectangle_At(cell)) {
    return false;
  }
  if (Rectangles().empty() && Buildings().empty()) {
    Remove_If_Empty();
  }
  return true;
}

void Server_City::Visit_Cell(const Tile_Coordinate cell) {
  const Server_Landscape *const tiles = Server_Landscape::Current();
  const Landscape_Tile *const tile = tiles != nullptr ? tiles->Get_Tile(cell.x, cell.z) : nullptr;
  if (tile == nullptr) {
    return;
  }
  for (Network_Aware_Object *const occupant : tile->Occupants()) {
    auto *const object = dynamic_cast<Server_Side_Object *>(occupant);
    // Two objects without a player would compare equal, so a missing owner is ruled out before the
    // owners are compared. Has_Wall keeps a building that stands on several visited tiles from
    // being listed once per tile.
    if (object == nullptr || Building_Part(*object) == nullptr || object->Owning_Player() == nullptr ||
        object->Owning_Player() != Owning_Player() || !Is_Wall_Building(Server_City_Building_Type_Of(*object)) ||
        Has_Wall(object)) {
      continue;
    }
    object->Add_Back_Reference(this, Wall_List_Reason(), __LINE__, __FILE__);
    wallList.push_back(object);
  }
}

bool Server_City::Has_Wall(const Server_Side_Object *const building) const {
  return std::find(wallList.begin(), wallList.end(), building) != wallList.end();
}

void Server_City::Clear_Wall_List() {
  // The list is emptied before any wall is released, so a call back into this city finds no
  // half-released entries. The clear is needed because a moved-from vector has no guaranteed
  // content.
  const std::vector<Server_Side_Object *> released = std::move(wallList);
  wallList.clear();
  for (Server_Side_Object *const wall : released) {
    wall->Release_Back_Reference(this, Wall_List_Reason(), __LINE__, __FILE__);
  }
}

void Server_City::Demolish_Walls() {
  Server *const server = Server::Instance();
  // A copy: the list loses each wall as it dies.
  const std::vector<Server_Side_Object *> doomed = wallList;
  for (Server_Side_Object *const wall : doomed) {
    // The footprint goes at once while the wall itself is just registered for destruction, so the
    // tiles can be planned anew before the wall is gone.
    if (Server_Building *const building = Building_Part(*wall)) {
      building->Remove_Footprint();
    }
    if (server != nullptr) {
      server->Register_Destruction(wall);
    }
  }
}

const Keyword_Table &Server_City::Keywords() {
  static const Keyword_Table table = {{KEYWORD_RECTANGLE, "RECTANGLE"}};
  return table;
}

void Server_City::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Keywords());
  Server_Spatial::Add_Keyword_Tables(manipulator);
  Server_Persistent::Add_Keyword_Table(manipulator);
}
