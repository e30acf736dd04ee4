/*
 * Carries out what object creations and order assignments ask of the running game: taking network
 * ids, cancelling orders, making formations, setting new bodies on the ground and issuing orders.
 * Each call works on the object it is handed or on the current server level, and asks an object
 * for the interface the work needs. When that interface, the level or the owning player is absent,
 * the call does nothing or answers false or null, so callers must expect a refusal.
 */
#include "players/Game_World_Making.h"

#include "clientserver/Time_Manager.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Object_Places.h"
#include "gameset/Order_Assignment_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "objects/Server_Physical_Object.h"
#include "orders/Order_Parameters.h"
#include "players/Current_Server_Level.h"
#include "players/Server_Formation.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"

// Assign_Order hands the assignment's mode to the order processor as a bare number, so both sides
// must number the modes alike. A mismatch stops the build here instead of, say, replacing a queue
// that should have been appended to.
static_assert(Order_Assignment_Blueprint::MODE_REPLACE == Order_Processor::MODE_REPLACE);
static_assert(Order_Assignment_Blueprint::MODE_APPEND == Order_Processor::MODE_APPEND);
static_assert(Order_Assignment_Blueprint::MODE_APPEND_AND_START == Order_Processor::MODE_APPEND_AND_START);
static_assert(Order_Assignment_Blueprint::MODE_PUT_FIRST == Order_Processor::MODE_PUT_FIRST);

namespace {

// The part comes back as an untyped pointer and the cast is unchecked, so Part must be the type
// the object hands out for that interface id. Null when the object does not answer to it.
template <typename Part>
Part *Part_Of(Server_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  return object.Query_Interface(interfaceId, &part) ? static_cast<Part *>(part) : nullptr;
}

}  // namespace

void Game_World_Making::Install() {
  static Game_World_Making making;
  World_Making_Services::Install(&making);
}

// Without a current level the answer is false and id keeps the value it came with.
bool Game_World_Making::Take_Network_Id(int32_t &id) {
  Server_Level *const level = Current_Server_Level();
  if (level == nullptr) {
    return false;
  }
  id = level->Take_Network_Id();
  return true;
}

void Game_World_Making::Cancel_All_Orders(Server_Side_Object &object) {
  if (auto *const processor =
          Part_Of<Server_Order_Processor>(object, Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID)) {
    processor->Cancel_All_Orders();
  }
}

Server_Side_Object *Game_World_Making::Create_Formation(Server_Side_Object &context,
                                                        const std::vector<Server_Side_Object *> &members,
                                                        const int32_t type, Server_Side_Object *const parent) {
  // The cast gives null both for an object without an owner and for an owner that is no player; no
  // formation is made for either.
  auto *const player = dynamic_cast<Server_Player *>(context.Owner());
  return player != nullptr ? player->Create_Formation(members, type, parent) : nullptr;
}

bool Game_World_Making::Set_Body_Down(Server_Side_Object &object, const Object_Finder_Blueprint *const appearanceSource,
                                      Vec3<float> &place) {
  auto *const body = Part_Of<Server_Physical_Object>(object, Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID);
  if (body == nullptr) {
    return false;
  }
  if (appearanceSource != nullptr) {
    // The finder searches from the new object itself. When it finds nothing, or something without
    // a physical body, the object keeps its own look and is still set down.
    Server_Side_Object *const model = appearanceSource->First_Server(object);
    if (auto *const look = model != nullptr ? Part_Of<Server_Physical_Object>(
                                                  *model, Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID)
                                            : nullptr) {
      body->Copy_Appearance(*look);
    }
  }
  // A missile keeps the height it is launched at.
  if (!Answers(object, Object_Interface::MISSILE)) {
    // The caller's place is changed: y becomes the height at x and z, with the body's floating
    // taken into account. Without a landscape y stays as given.
    if (const Landscape *const landscape = Landscape::Current()) {
      place.y = landscape->Height_At(body->Floats_On_Water(), place.x, place.z);
    }
    if (body->Is_Managed()) {
      // Only the ground position is handed over, stamped with the server clock's current time. A
      // body that is not managed skips this, yet the caller still gets true and the corrected
      // height.
      body->Place_At(Time_Manager::Server_Clock().Current_Time(), {place.x, place.z});
    }
  }
  return true;
}

void Game_World_Making::Assign_Order(const Order_Assignment_Blueprint &assignment, Server_Order_Processor &processor) {
  const Order_Blueprint *given = assignment.Get_Order();
  // The assignment's own order is passed over here; the formation's attack command supplies it. A
  // processor that is not part of a formation gets nothing.
  if (assignment.Is_Formation_Attack_Order()) {
    auto *const formation = Part_Of<Server_Formation>(processor, Server_Side_Object::SERVER_FORMATION_ID);
    if (formation == nullptr) {
      return;
    }
    // The order comes from the first member's formation attack command; a
    // formation without one takes none.
    const Command_Blueprint *const command = formation->Get_Attack_Command();
    given = command != nullptr ? command->Get_Order() : nullptr;
  }
  if (given == nullptr) {
    return;
  }
  const Object_Finder_Blueprint *const targetFinder = assignment.Get_Target_Finder();
  Server_Side_Object *const target = targetFinder != nullptr ? targetFinder->First_Server(processor) : nullptr;
  Order_Parameters parameters;
  parameters.orderBlueprint = given;
  parameters.serverObject = target;
  // An id of -1 stands for no target. The destination is filled in only when a target with a
  // position was found; otherwise it keeps its default.
  parameters.objectId = target != nullptr ? target->Network_Id() : -1;
  Vec3<float> place{};
  float pitch = 0.0f;
  float heading = 0.0f;
  if (target != nullptr && Spatial_Of(*target, place, pitch, heading)) {
    parameters.destination = {place.x, place.z};
  }
  int32_t queueMode = assignment.Get_Mode();
  // The processor judges the order before it is issued; an order it turns down is dropped without
  // a report to the caller.
  if (!processor.Assess_Order(given, queueMode, target, false)) {
    return;
  }
  processor.Issue_Order(given, queueMode, parameters, assignment.Is_High_Priority());
}
