/*
 * Plays a walking unit's route as timed moves and keeps its ties to a building, a formation and a
 * settlement. Begin_Route starts the first command, Execute_Move_Command turns a command's length
 * and a pace into a timed move, and Move_Ended goes on to the next command or lets the character
 * rest. Speed, ground and turning are asked of the character blueprint through Walker, with a
 * fallback when there is none. Loading takes two steps: Read_Keyword keeps only the building's id,
 * and Resolve_References later turns it into a reference.
 */
#include "objects/Server_Character.h"

#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/Cached_Dynamic_Cast.h"
#include "core/Keyword_Table.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Character_Blueprint.h"
#include "core/Diagnostic_Trace.h"
#include "gameset/Object_Creation_Blueprint.h"
#include "gameset/Object_Places.h"
#include "gameset/Well_Known_Blueprints.h"
#include "objects/Corpse_Manager.h"
#include "objects/Server_Building.h"
#include "objects/Member_Formation.h"
#include "objects/Settlement_Join.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <typeinfo>

namespace {

const Keyword_Table &Character_Keywords() {
  static const Keyword_Table table = {{Server_Character::KEYWORD_CONTAINING_BUILDING, "CONTAINING_BUILDING"}};
  return table;
}

// Whether an object answers the formation interface follows from its kind
// alone. A character asks each time it becomes busy, and a town or an army
// says no only at the end of its whole chain of parts, so the answer is
// remembered per kind, in a small table as Cached_Dynamic_Cast keeps its
// casts; a kind that meets another in its slot is only asked again.
bool Is_Formation_Kind(Server_Side_Object &object) {
  struct Entry {
    const std::type_info *type = nullptr;
    bool formation = false;
  };
  constexpr size_t SLOTS = 8;
  // Each thread has a table of its own, so the entries need no lock; a kind may be asked about
  // once more on another thread.
  static thread_local std::array<Entry, SLOTS> entries;
  const std::type_info &type = typeid(object);
  // The shift drops low address bits, which alignment tends to make alike, so that kinds spread
  // over the slots. A description at address 0x1230 gives 0x123, which is 291, and 291 % 8 puts it
  // in slot 3.
  Entry &entry = entries[(reinterpret_cast<uintptr_t>(&type) >> 4) % SLOTS];
  if (entry.type != &type) {
    entry.type = &type;
    entry.formation = Answers(object, Server_Side_Object::SERVER_FORMATION_ID);
  }
  return entry.formation;
}

}  // namespace

// Server_Persistent and Server_Manifestation are virtual bases, shared by the parts of the object,
// so the most derived class has to construct them. In a class derived from this one these two
// initialisers are passed over, and that class must name them itself.
Server_Character::Server_Character(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Unit(networkId, blueprint) {}

// Goes through the setter so that the building's back reference is released too; otherwise the
// building would still hold a reference to a character that is gone.
Server_Character::~Server_Character() { Set_Containing_Building(nullptr); }

bool Server_Character::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_CHARACTER_ID) {
    *part = this;
    return true;
  }
  // The movable part lies at another address than the character, and a void pointer carries no
  // type to adjust it later. The cast has to happen here, before the address is stored, because
  // the asker casts straight back to Server_Movable.
  if (interfaceId == SERVER_MOVABLE_ID) {
    *part = static_cast<Server_Movable *>(this);
    return true;
  }
  return Server_Unit::Query_Interface(interfaceId, part);
}

// Registered once, at the first call. Adding, releasing and recognising the reference must all use
// this same number, or a release would not match its reference.
int32_t Server_Character::Containing_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Containing Building");
  return reason;
}

// The reason tells which reference is to be dropped. Only the containing one is held at this
// level; all others are passed to the unit.
bool Server_Character::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != Containing_Reason()) {
    return Server_Unit::Release_Safe_Reference(target, reason);
  }
  // The building may be part way through its destruction: only the target
  // it gave is still sound.
  containingBuilding = nullptr;
  target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

// Keeps one back reference at most: the same building again changes nothing, and the old building
// is released before the new one is added. Assigning containingBuilding directly would break that
// pairing.
void Server_Character::Set_Containing_Building(Server_Building *const building) {
  if (building == containingBuilding) {
    return;
  }
  if (containingBuilding != nullptr) {
    containingBuilding->Release_Back_Reference(this, Containing_Reason(), __LINE__, __FILE__);
  }
  containingBuilding = building;
  if (building != nullptr) {
    building->Add_Back_Reference(this, Containing_Reason(), __LINE__, __FILE__);
  }
}

// An id that names no building leaves the character outside.
void Server_Character::Resolve_References() {
  // A character on its own claims the ground it stands on; a formation's member makes no claim
  // here.
  if (!In_Formation()) {
    Claim_Destination({position.x, position.z});
  }
  Server_Unit::Resolve_References();
  if (savedContainingId < 0) {
    return;
  }
  const Server *const server = Server::Instance();
  Server_Side_Object *const found = server != nullptr ? server->Find_Object(savedContainingId) : nullptr;
  // Cleared before the outcome is known, so a second call does not look the id up again, whether
  // or not it named a building.
  savedContainingId = -1;
  void *part = nullptr;
  if (found != nullptr && found->Query_Interface(SERVER_BUILDING_ID, &part)) {
    Set_Containing_Building(static_cast<Server_Building *>(part));
  }
}

bool Server_Character::Write_Block(Text_File_Writer &writer) {
  if (containingBuilding != nullptr) {
    writer.Write_Indented_Keyword(KEYWORD_CONTAINING_BUILDING, NO_LINE_END);
    writer.Write_Int(containingBuilding->Network_Id(), LINE_END);
  }
  return Server_Unit::Write_Block(writer);
}

bool Server_Character::Read_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != KEYWORD_CONTAINING_BUILDING) {
    return Server_Unit::Read_Keyword(parser);
  }
  parser.Read_Int(savedContainingId, CONSUME);
  return true;
}

void Server_Character::Add_Keyword_Table(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Character_Keywords());
}

// Can be null, since a character may have no blueprint. The callers then fall back to the minimum
// speed, to ground that cannot be crossed and to radii of 0.
const Character_Blueprint *Server_Character::Walker() const {
  // Asked for every tile a path search looks at.
  return Cached_Dynamic_Cast<const Character_Blueprint>(Blueprint());
}

// --- The movable's questions.

float Server_Character::Get_Speed() {
  // The fallback has to stay above 0, because Execute_Move_Command divides a command's length by
  // the pace.
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr ? walker->Get_Movement_Speed(*this) : MINIMUM_SPEED;
}

bool Server_Character::Test_Tile_At_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId,
                                              const int32_t column, const int32_t row) {
  // Without a blueprint the answer is false and slope and terrainId are left as the caller had
  // them.
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr && walker->Test_Tile_At_With_Info(tile, slope, terrainId, column, row);
}

bool Server_Character::Test_Tile_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId) {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr && walker->Test_Tile_With_Info(tile, slope, terrainId);
}

bool Server_Character::Can_Traverse_Tile_At(const Landscape_Tile &tile, const int32_t column, const int32_t row) {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr && walker->Can_Traverse_Server_Tile_At(tile, column, row);
}

bool Server_Character::Can_Traverse_Tile(const Landscape_Tile &tile) {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr && walker->Can_Traverse_Server_Tile(tile);
}

bool Server_Character::Can_Traverse_Terrain(const Landscape_Tile &tile) {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr && walker->Can_Traverse_Terrain(tile);
}

void Server_Character::Get_Facing_Direction(Vec2<float> &out) { out = Server_Collidable::Facing_To_Direction(heading); }

float Server_Character::Get_Radius() {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr ? walker->Get_Preferred_Spacing() : 0.0f;
}

float Server_Character::Get_Ideal_Turn_Radius() {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr ? walker->Get_Ideal_Turn_Radius() : 0.0f;
}

float Server_Character::Get_Minimum_Turn_Radius() {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr ? walker->Get_Minimum_Turn_Radius() : 0.0f;
}

bool Server_Character::Has_Ideal_Turn_Radius() { return Get_Ideal_Turn_Radius() > 0.0f; }

// --- Walking.

bool Server_Character::Begin_Route() {
  // Speed 0 leaves the pace to Execute_Move_Command. A route with no command starts nothing, and
  // the answer is still true.
  Move_Command first;
  if (Next_Move_Command(first)) {
    Execute_Move_Command(first, Time_Manager::Server_Clock().Current_Time(), 0.0f);
  }
  return true;
}

bool Server_Character::Retry_Route(int32_t *const retryCounter) {
  // The caller keeps the counter and each call raises it, the refusing one included: 0 asks for a
  // path directly, 1 asks with the search switched on, and from 2 on the answer is false.
  const int32_t attempt = (*retryCounter)++;
  if (attempt == 0) {
    const Character_Blueprint *const walker = Walker();
    if (walker == nullptr || !walker->Get_Wheel_On_Facing()) {
      Clear_Start_Direction();
    }
    Request_Path();
    return true;
  }
  if (attempt == 1) {
    Set_Searched(true);
    Request_Path();
    return true;
  }
  return false;
}

void Server_Character::Stop_At(const float time) { Rest_At(time); }

// The turn of an arc takes at least the blueprint's rotate time per full
// circle.
float Server_Character::Arc_Speed_Limit(const Move_Command &command) const {
  const Character_Blueprint *const walker = Walker();
  const float rotateTime = walker != nullptr ? walker->Get_Minimum_Rotate_Time() : 0.0f;
  const float sweep = std::fabs(command.arc.Get_Sweep());
  // The largest float stands for no limit, as the caller takes the smaller of this and the
  // character's own speed. The negated comparison also catches a sweep that is not a number.
  if (command.kind != Move_Command::ARC || rotateTime == 0.0f || !(sweep > 0.0f)) {
    return std::numeric_limits<float>::max();
  }
  // The share of a full circle times the rotate time is the least time the arc may take. With a
  // rotate time of 4 a quarter turn needs 4 * 0.25 = 1, so an arc of length 3 is walked at a speed
  // of 3 at most.
  return command.Get_Length() / (rotateTime * sweep / (2.0f * std::numbers::pi_v<float>));
}

bool Server_Character::Execute_Move_Command(const Move_Command &command, const float startTime, const float speed) {
  if (Instructor() == nullptr) {
    return false;
  }
  float pace = speed;
  // The negated test covers 0, negative speeds and values that are not numbers. A speed above 0 is
  // used as given, without the arc limit.
  if (!(pace > 0.0f)) {
    pace = std::min(Get_Speed(), Arc_Speed_Limit(command));
  }
  Vec2<float> start{position.x, position.z};
  command.Get_Position(0.0f, start);
  // Length over pace is the duration: 3 units at 0.75 end 4 after startTime. The character is then
  // set on the command's own beginning, so a small difference left by the previous move is not
  // carried along the route.
  Start_Move(startTime, startTime + command.Get_Length() / pace, command);
  Set_Ground_Position(start);
  return true;
}

void Server_Character::Move_Ended(const float endTime) {
  Move_Command next;
  // The next command starts at endTime and not at the clock's present time, so a late tick does
  // not add a pause at each joint of the route.
  if (Is_On_Route() && Next_Move_Command(next) && Execute_Move_Command(next, endTime, 0.0f)) {
    return;
  }
  Notify_Instructor_Completed(endTime);
  const Timed_Move &move = Current_Move();
  // The instructor may have started a new move during the notice, so the current move is read only
  // afterwards. With endTime 10, a closed move ending at 14 is a new one and keeps running; one
  // ending at 10 is the finished one, and the character rests. It also rests while a path request
  // is pending.
  if (!move.Is_Open() && move.endTime > endTime && !Request_Pending()) {
    return;
  }
  Stop_At(endTime);
}

// --- Its place among the settlements and in the world.

bool Server_Character::In_Formation() const {
  // The null test must come first, as Is_Formation_Kind takes a reference and looks up the
  // object's type.
  return Controller() != nullptr && Is_Formation_Kind(*Controller());
}

bool Server_Character::Join(Server_Side_Object *const holder) {
  if (holder == nullptr) {
    return false;
  }
  const Character_Blueprint *const walker = Walker();
  // The rule for independent characters, for types without a case below and for a character with
  // no blueprint.
  Settlement_Join::Rule rule = Settlement_Join::MANAGER;
  switch (walker != nullptr ? walker->Get_Character_Type() : Character_Blueprint::INDEPENDANT) {
    case Character_Blueprint::AFFILIATED:
      rule = Settlement_Join::NEAREST_SETTLEMENT;
      break;
    case Character_Blueprint::CIVIC:
      rule = Settlement_Join::NEAREST_CITY;
      break;
    case Character_Blueprint::RURAL:
      rule = Settlement_Join::NEAREST_TOWN;
      break;
    default:
      break;
  }
  return Settlement_Join::Join(*holder, rule, false, *this, position, pitch, heading);
}

void Server_Character::Remove() {
  Release_Destination_Claim();
  // Only a town or a city is left at this point; a formation or another controller is not released
  // here.
  if (Controller() != nullptr &&
      (Answers(*Controller(), SERVER_TOWN_ID) || Answers(*Controller(), SERVER_CITY_ID))) {
    Release_From_Controller();
  }
  // The body lies a while before it goes.
  if (Corpse_Manager *const corpses = Corpse_Manager::Current()) {
    corpses->Add_Corpse(*this);
    return;
  }
  Server_Unit::Remove();
}

void Server_Character::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // The cast also turns a null blueprint away, so the character then keeps the one it has.
  if (dynamic_cast<Character_Blueprint *>(newBlueprint) != nullptr) {
    Server_Unit::Set_Blueprint(newBlueprint);
  }
}

void Server_Character::Became_Idle() {
  Server_Unit::Became_Idle();
  Move_To_Nearest_Valid_Position();
}

void Server_Character::Became_Busy() {
  if (In_Formation()) {
    Controller()->Set_Idle(false);
  }
  Server_Unit::Became_Busy();
}

void Server_Character::Move_To_Nearest_Valid_Position() {
  const Server *const server = Server::Instance();
  const Character_Blueprint *const walker = Walker();
  if (server == nullptr || !server->Is_Level_Started() || walker == nullptr ||
      Well_Known_Blueprints::Move_Command == nullptr || !walker->Offers_Command(Well_Known_Blueprints::Move_Command) ||
      In_Formation()) {
    return;
  }
  const Vec2<float> here = {position.x, position.z};
  Vec2<float> free = here;
  int32_t counter = 0;
  const bool found = Find_Free_Destination(here, free, &counter);
  // Claimed before the result is looked at, so the character holds a place even when no free spot
  // was found or when it already stands on one.
  Claim_Destination(here);
  if (!found || free == here) {
    return;
  }
  // The creation is found by this exact name; in a game set without it the character stays where
  // it is.
  if (Object_Creation_Blueprint *const move = Object_Creation_Blueprint::Registry.Find_By_Name("Move to Nearest Valid Position")) {
    move->Create_Objects(*this);
  }
}

// --- What scripts do with the character at once.

bool Server_Character::Copy_Facing_Of(const float angles[2]) {
  Set_Facing(angles, true);
  return true;
}

bool Server_Character::Teleport(const Vec3<float> &place, const float angles[2]) {
  if (Order_Count() > 0) {
    Cancel_All_Orders();
  }
  // A teleported member leaves its formation for the formation's own
  // holder, which keeps it as a player's or army's unit.
  if (auto *const formation = dynamic_cast<Member_Formation *>(Controller())) {
    formation->Release_Unit(this);
  }
  // Whatever walk was under way ends where the character stood.
  Stop();
  Set_Position(place, true);
  Claim_Destination({place.x, place.z});
  Set_Facing(angles, true);
  // Uses the stored position and not the place asked for, so the map cell agrees with whatever
  // Set_Position made of it. The message goes last, once place, claim, facing and cell are all
  // settled.
  Update_Map_Cell_At(position);
  Send_Message_Code(MESSAGE_TELEPORTED);
  return true;
}
