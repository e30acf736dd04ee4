/*
 * Has a building bring a character into the world for its owning player, paid for once. Initialise
 * takes the character's blueprint from the order and charges the player if the price can be met;
 * otherwise Begin, called from Start and again from Update, keeps trying until payment and the
 * filter conditions hold, then runs the START sequence. From there Update only fires triggers. The
 * character itself is made in Terminate, which places it, gives it its first order and then ends
 * the task, while Cancel ends without one and refunds. The costDeducted flag links these steps,
 * and is saved with the task.
 */
#include "objects/Task_Spawn.h"

#include "clientserver/Server.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "objects/Server_Owner.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "orders/Path_Ground.h"
#include "terrain/Server_Landscape.h"

#include <string>
#include <vector>

namespace {

constexpr const char *SPAWN_KIND_WORD = "CHARACTER";

int16_t Spawn_Item(const Well_Known_Item_Ids::Item item) { return Well_Known_Item_Ids::Get(item); }

// Exactly (0, 0) stands for "no point given"; (0, 5) counts as given, since one non-zero
// coordinate is enough.
bool Is_Given_Point(const Vec2<float> &point) { return point.x != 0.0f || point.y != 0.0f; }

}  // namespace

Task_Spawn::Task_Spawn(const Task_Blueprint *const blueprint, const uint8_t id) : Task(blueprint, id) {}

Task_Spawn::~Task_Spawn() = default;

Server_Building *Task_Spawn::Building() const { return dynamic_cast<Server_Building *>(Get_Performer()); }

// The building hands out its owner as const, so the owner is looked up again by network id to get
// an object that can be charged. Null when there is no building, owner or server.
Server_Side_Object *Task_Spawn::Player_Object() const {
  const Server_Building *const building = Building();
  const Server_Side_Object *const owner = building != nullptr ? building->Owning_Player() : nullptr;
  Server *const server = Server::Instance();
  if (owner == nullptr || server == nullptr) {
    return nullptr;
  }
  return server->Find_Object(owner->Network_Id());
}

Server_Owner *Task_Spawn::Player() const { return dynamic_cast<Server_Owner *>(Player_Object()); }

bool Task_Spawn::Initialise(const Order_Parameters &parameters) {
  if (State() != PROCESS_NEW) {
    return true;
  }
  Task::Initialise(parameters);
  spawnBlueprint = parameters.itemBearerBlueprint;
  // Both cases complete the task at once, but only a missing blueprint is reported as failure; a
  // performer that is not a building still returns true.
  if (spawnBlueprint == nullptr || Building() == nullptr) {
    Complete();
    return spawnBlueprint != nullptr;
  }
  Server_Owner *const player = Player();
  // A player who cannot pay yet does not fail the order: costDeducted stays false and Begin tries
  // the charge again.
  if (player != nullptr && player->Can_Afford(*spawnBlueprint)) {
    player->Deduct_Cost(*spawnBlueprint);
    costDeducted = true;
  }
  return true;
}

// Each early return before the START sequence leaves the start flag unset, so the next Update of
// an active task calls this again from the top.
void Task_Spawn::Begin() {
  Server_Building *const building = Building();
  if (building == nullptr || spawnBlueprint == nullptr) {
    Complete();
    return;
  }
  Server_Side_Object *const playerObject = Player_Object();
  Server_Owner *const player = dynamic_cast<Server_Owner *>(playerObject);
  // The charge comes before the conditions, so a task held back by a condition has already paid;
  // the flag keeps later attempts from charging twice.
  if (!costDeducted) {
    if (player == nullptr || !player->Can_Afford(*spawnBlueprint)) {
      return;
    }
    player->Deduct_Cost(*spawnBlueprint);
    costDeducted = true;
  }
  for (const Equation_Blueprint *const condition : Blueprint()->Get_Filter_Conditions()) {
    // Written as a negated "greater than", so 0, negative values and NaN all hold the start back.
    // Without a player, a single condition is enough to block it.
    if (player == nullptr || !(condition->Evaluate_Server(*playerObject) > 0.0f)) {
      return;
    }
  }
  // The building carries the progress of the character being made: hit points begin at 0, against
  // a capacity taken from the blueprint's starting amount, such as 0 of 80. Both are set before
  // the triggers exist and START runs.
  building->Set_Item(Spawn_Item(Well_Known_Item_Ids::WK_HIT_POINTS_OF_OBJECT_BEING_SPAWNED), 0.0f);
  building->Set_Item(Spawn_Item(Well_Known_Item_Ids::WK_HIT_POINT_CAPACITY_OF_OBJECT_BEING_SPAWNED),
                     spawnBlueprint->Get_Starting_Amount(Spawn_Item(Well_Known_Item_Ids::WK_HIT_POINT_CAPACITY)));
  Create_Runtime_Triggers();
  Run(Task_Sequence::START);
  Set_Start_Sequence_Executed(true);
}

bool Task_Spawn::Start() {
  if (!Task::Start()) {
    return false;
  }
  if (Blueprint() == nullptr) {
    Complete();
    return true;
  }
  Begin();
  return true;
}

bool Task_Spawn::Update() {
  if (Is_Finished()) {
    return false;
  }
  if (Start_Sequence_Executed()) {
    Fire_Triggers();
  } else if (State() == PROCESS_ACTIVE && Blueprint() != nullptr) {
    Begin();
  }
  return true;
}

// Clearing the flag makes a second call do nothing, so the price is returned at most once. It is
// cleared even when no player is left to receive it.
void Task_Spawn::Refund() {
  if (!costDeducted) {
    return;
  }
  Server_Owner *const player = Player();
  if (player != nullptr && spawnBlueprint != nullptr) {
    player->Refund_Cost(*spawnBlueprint);
  }
  costDeducted = false;
}

bool Task_Spawn::Cancel() {
  if (!Task::Cancel()) {
    return false;
  }
  Refund();
  return true;
}

// This is the successful end of the task as well as a forced one: with a running server and a
// standing building, it produces the character.
bool Task_Spawn::Terminate() {
  if (Is_Finished()) {
    return false;
  }
  Server *const server = Server::Instance();
  Server_Building *const building = Building();
  if (server == nullptr || !server->Is_Running() || building == nullptr || spawnBlueprint == nullptr) {
    return Task::Terminate();
  }
  if (building->Is_Terminated()) {
    // Nothing comes out of a building that is gone, and nothing winds up.
    Refund();
    Set_State(PROCESS_TERMINATED);
    return true;
  }
  bool onPath = false;
  Vec2<float> pathStart = {0.0f, 0.0f};
  const Vec2<float> place = Spawn_Place(*building, onPath, pathStart);
  // Vec2's y is the world's z. Height stays the building's own unless the place lies on a spawn
  // path, where the ground height at that point is used.
  Vec3<float> at = building->position;
  at.x = place.x;
  at.z = place.y;
  if (const Server_Landscape *const landscape = Server_Landscape::Current(); onPath && landscape != nullptr) {
    at.y = Path_Ground::Height_At(*landscape, at.x, at.z);
  }
  Server_Owner *const player = Player();
  Server_Side_Object *const made =
      player != nullptr ? player->Create_Owned_Object(const_cast<Item_Bearer_Blueprint *>(spawnBlueprint), at,
                                                      {building->pitch, building->heading})
                        : nullptr;
  // Nothing was made, for want of a player or because creation failed, so the task is cancelled
  // instead, which gives the price back.
  if (made == nullptr) {
    Cancel();
    return true;
  }
  if (auto *const character = dynamic_cast<Server_Character *>(made)) {
    spawned.Hold(character, Blueprint());
    // The containing building is set before Send_Out issues the first order, and the spawn event
    // is raised only after that order has been tried.
    character->Set_Containing_Building(building);
    Send_Out(*character, *building, onPath, pathStart);
    building->Set_Item(Spawn_Item(Well_Known_Item_Ids::WK_HIT_POINTS_OF_OBJECT_BEING_SPAWNED), 0.0f);
    character->Raise_Event(EVENT_ON_SPAWN, building);
  }
  Task::Terminate();
  return true;
}

// The last point of one of the building's spawn paths; the building's own
// place when it has none.
Vec2<float> Task_Spawn::Spawn_Place(Server_Building &building, bool &onPath, Vec2<float> &pathStart) const {
  // With path points (10, 4), (12, 6), (15, 9) the character appears at (15, 9) and pathStart
  // becomes (10, 4). Without a path, pathStart is left untouched, so the caller must initialise
  // it.
  std::vector<Vec2<float>> points;
  int32_t pathId = 0;
  const Vec2<float> here = {building.position.x, building.position.z};
  onPath = building.Attach_Child(nullptr, ATTACHMENT_SPAWN, points, here, pathId) && !points.empty();
  if (!onPath) {
    return here;
  }
  pathStart = points.front();
  return points.back();
}

// The order is issued only if the character's assessment accepts it; false means either step
// refused, and the caller may try something else.
bool Task_Spawn::Try_Order(Server_Character &character, const Order_Parameters &parameters) {
  int32_t mode = Order_Processor::MODE_REPLACE;
  return character.Assess_Order(parameters.orderBlueprint, mode, parameters.serverObject, false) &&
         character.Issue_Order(parameters.orderBlueprint, mode, parameters, false) != nullptr;
}

// The character's first order: what the building's parameters name, else a
// walk to where they point, the start of its way out or the building.
void Task_Spawn::Send_Out(Server_Character &character, Server_Building &building, const bool onPath,
                          const Vec2<float> &pathStart) {
  const Order_Parameters *const defaults = building.Default_Order_Parameters();
  if (defaults == nullptr || defaults->orderBlueprint == nullptr) {
    return;
  }
  // Works on a copy, since the target, destination and facing are changed below and the building's
  // defaults must serve the next character too.
  Order_Parameters parameters = *defaults;
  const Order_Blueprint *const order = parameters.orderBlueprint;
  // A move order skips these attempts and goes straight to the walk below, where the destination
  // is adjusted to a free spot.
  if (order->Get_Class_Type() != ORDER_CLASS_MOVE) {
    if (Try_Order(character, parameters)) {
      return;
    }
    const Task_Blueprint *const first = order->Get_Task(0);
    // The named target may not suit this character, so the first task's own target finder picks
    // another and the order is tried once more. If none is found, the object id becomes -1.
    if (first != nullptr && first->Get_Class_Type() == ORDER_CLASS_OBJECT_REFERENCE) {
      parameters.serverObject = first->Find_Target_Server(character);
      parameters.objectId = parameters.serverObject != nullptr ? parameters.serverObject->Network_Id() : -1;
      if (Try_Order(character, parameters)) {
        return;
      }
    }
  }
  const Order_Blueprint *const move = Order_Blueprint::Registry.Find_By_Name("Command Move");
  if (move == nullptr) {
    return;
  }
  Vec2<float> destination = parameters.destination;
  if (!Is_Given_Point(destination)) {
    destination = onPath ? pathStart : Vec2<float>{building.position.x, building.position.z};
  }
  Vec2<float> free = destination;
  // When no free spot is found, the wanted destination is used as it is.
  if (!character.Find_Free_Destination(destination, free, nullptr)) {
    free = destination;
  }
  // The facing point moves along with the destination, keeping the direction: if (20, 30) becomes
  // (22, 29), a facing point of (25, 30) becomes (27, 29).
  if (Is_Given_Point(parameters.positionToFace)) {
    parameters.positionToFace.x += free.x - destination.x;
    parameters.positionToFace.y += free.y - destination.y;
  }
  parameters.orderBlueprint = move;
  parameters.destination = free;
  int32_t mode = Order_Processor::MODE_REPLACE;
  character.Issue_Order(move, mode, parameters, false);
}

void Task_Spawn::Save(Text_File_Writer &writer) const {
  if (spawnBlueprint != nullptr) {
    writer.Write_Indented_Keyword(Order_Keywords::SPAWN_BLUEPRINT, NO_LINE_END);
    writer.Write_String(SPAWN_KIND_WORD, NO_LINE_END);
    writer.Write_Quoted_String(spawnBlueprint->Get_Name(), LINE_END);
  }
  writer.Write_Indented_Keyword(Order_Keywords::COST_DEDUCTED, NO_LINE_END);
  writer.Write_Int(costDeducted ? 1 : 0, LINE_END);
  Task::Save(writer);
}

bool Task_Spawn::Read_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case Order_Keywords::SPAWN_BLUEPRINT: {
      std::string kind;
      std::string name;
      // The kind word must match what Save writes before the quoted name. A name missing from the
      // character registry also fails the read, so no task goes on with an unknown blueprint.
      if (!parser.Read_Word(kind, CONSUME) || kind != SPAWN_KIND_WORD || !parser.Read_Quoted_String(name, CONSUME)) {
        return false;
      }
      spawnBlueprint = Character_Blueprint::Registry.Find_By_Name(name);
      return spawnBlueprint != nullptr;
    }
    case Order_Keywords::COST_DEDUCTED:
      return parser.Read_Bool(costDeducted, CONSUME);
    default:
      return Task::Read_Keyword(parser);
  }
}

// Marks an active task as started, so that Update fires the triggers rebuilt here instead of going
// through Begin and running START again.
void Task_Spawn::Resolve_References() {
  if (State() == PROCESS_ACTIVE) {
    Set_Start_Sequence_Executed(true);
    Create_Runtime_Triggers();
  }
}

bool Task_Spawn::Release_Safe_Reference(Safe_Reference_Target *const released, const int32_t releasedReason) {
  // Only the character held by this task under the same reason is accepted; anything else is
  // reported as unknown and leaves the task unchanged.
  if (!spawned.Is(released, releasedReason)) {
    return Report_Unknown_Safe_Reference(releasedReason);
  }
  spawned.Drop();
  if (!Is_Finished()) {
    Terminate();
  }
  return true;
}
