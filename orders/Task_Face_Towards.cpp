/*
 * Turns the performer towards a fixed point and ends when the turn is done, refused or not worth
 * making. Initialise takes the point and an optional target, Start rejects useless points, and
 * Update asks the performer to turn unless it is walking a route. The target does not steer the
 * turn; it is kept for those who ask the task for it. It is held through a back reference, which
 * has to be released with the same reason it was added with.
 */
#include "orders/Task_Face_Towards.h"

#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Game_Set.h"
#include "gameset/Task_Blueprint.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "orders/Order_Performer.h"
#include "orders/Path_Ground.h"
#include "orders/Server_Movable.h"
#include "terrain/Server_Landscape.h"
#include "v/Structures/Positional.h"

#include <cmath>

Task_Face_Towards::Task_Face_Towards(const Task_Blueprint *const blueprint, const uint8_t id) : Task(blueprint, id) {}

Task_Face_Towards::~Task_Face_Towards() { Drop_Target(); }

void Task_Face_Towards::Hold_Target(Server_Side_Object *const object) {
  // Must come before reason is overwritten below, since the old reference is released under the
  // old reason.
  Drop_Target();
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (object == nullptr || gameSet == nullptr) {
    return;
  }
  reason = gameSet->Get_Task_Category_Reason_Id(Blueprint() == nullptr ? 0 : Blueprint()->Get_Category());
  // Without a valid reason id no reference can be registered, so the target stays null.
  if (reason < 0) {
    return;
  }
  target = object;
  target->Add_Back_Reference(this, reason, __LINE__, __FILE__);
}

void Task_Face_Towards::Drop_Target() {
  if (target != nullptr) {
    target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
    target = nullptr;
  }
}

bool Task_Face_Towards::Release_Safe_Reference(Safe_Reference_Target *const released, const int32_t releasedReason) {
  if (target == nullptr || released != target || releasedReason != reason) {
    return Report_Unknown_Safe_Reference(releasedReason);
  }
  Drop_Target();
  return true;
}

bool Task_Face_Towards::Initialise(const Order_Parameters &parameters) {
  // The base goes first: when it refuses, the point and target stay as they were.
  if (!Task::Initialise(parameters)) {
    return false;
  }
  positionToFace = parameters.positionToFace;
  Hold_Target(parameters.serverObject);
  return true;
}

// Not for an unset point, one off the playable ground (without a level
// every point is on it), nor one the performer practically stands on.
bool Task_Face_Towards::Worth_Turning_To() const {
  const float x = positionToFace.x;
  // The vector is flat, so its y holds the world z.
  const float z = positionToFace.y;
  if (x == 0.0f && z == 0.0f) {
    return false;
  }
  const Server_Landscape *const landscape = Server_Landscape::Current();
  if (landscape != nullptr && !Path_Ground::In_Playable_Box(*landscape, x, z)) {
    return false;
  }
  const auto *const placed = dynamic_cast<const Positional *>(Get_Performer());
  // Both differences must be small, which makes a square and not a circle: 2 and 2 is too close, 2
  // and 3 is worth a turn.
  if (placed != nullptr && std::fabs(x - placed->position.x) < LEAST_DISTANCE &&
      std::fabs(z - placed->position.z) < LEAST_DISTANCE) {
    return false;
  }
  return true;
}

bool Task_Face_Towards::Start() {
  if (!Task::Start()) {
    return false;
  }
  if (!Worth_Turning_To()) {
    // The base has already made the task active, so this also runs the termination sequence.
    Terminate();
    return false;
  }
  return true;
}

// A movable with an instructor and no path search under way walks a route:
// turning it now would fight the walk.
Server_Movable *Task_Face_Towards::Movable_On_Route() const {
  Order_Performer *const performer = Get_Performer();
  void *part = nullptr;
  if (performer == nullptr || !performer->Query_Interface(Server_Movable::SERVER_MOVABLE_ID, &part)) {
    return nullptr;
  }
  auto *const movable = static_cast<Server_Movable *>(part);
  return movable->Instructor() != nullptr && !movable->Request_Pending() ? movable : nullptr;
}

bool Task_Face_Towards::Update() {
  Order_Performer *const performer = Get_Performer();
  if (Is_Finished() || performer == nullptr) {
    return false;
  }
  // On a route the turn is not even requested, and the task stays active to try again on the next
  // update. A refused turn ends it.
  if (Movable_On_Route() == nullptr && !performer->Face_Towards_Position(positionToFace, this)) {
    Terminate();
  } else if (void *character = nullptr; performer->Query_Interface(Server_Side_Object::SERVER_CHARACTER_ID, &character)) {
    // Characters turn at once.
    Terminate();
  }
  // Also true in the call that ended the task; the next call returns false at the top.
  return true;
}

bool Task_Face_Towards::Terminate() {
  // Tested before the stop, so a late call on an ended task cannot halt a walk begun since.
  if (Is_Finished()) {
    return false;
  }
  if (Server_Movable *const movable = Movable_On_Route()) {
    movable->Stop();
  }
  return Task::Terminate();
}

void Task_Face_Towards::Save(Text_File_Writer &writer) const {
  // An unset point is left out; reading then leaves the default, which is the same 0, 0.
  if (positionToFace.x != 0.0f || positionToFace.y != 0.0f) {
    writer.Write_Indented_Keyword(Order_Keywords::FACE_TOWARDS, NO_LINE_END);
    writer.Write_Float(positionToFace.x, NO_LINE_END);
    writer.Write_Float(positionToFace.y, LINE_END);
  }
  writer.Write_Indented_Keyword(Order_Keywords::TARGET, NO_LINE_END);
  writer.Write_Int(target != nullptr ? target->Network_Id() : -1, LINE_END);
  Task::Save(writer);
}

bool Task_Face_Towards::Read_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case Order_Keywords::FACE_TOWARDS:
    case Order_Keywords::DESTINATION: {
      // Up to three numbers; z is the third, or the second when the third
      // is 0.
      float values[3] = {0.0f, 0.0f, 0.0f};
      int32_t count = 0;
      // Stops at the first number that cannot be read. "10 20" gives x 10 and z 20; "10 5 20" also
      // gives z 20, and the 5 is ignored.
      while (count < 3 && parser.Read_Float(values[count], CONSUME)) {
        ++count;
      }
      if (!std::isfinite(values[0]) || !std::isfinite(values[1]) || !std::isfinite(values[2])) {
        return false;
      }
      positionToFace = {values[0], values[2] != 0.0f ? values[2] : values[1]};
      return true;
    }
    case Order_Keywords::TARGET:
      // Only the id is kept here; Resolve_References turns it into an object.
      return parser.Read_Int(savedTargetId, CONSUME);
    default:
      return Task::Read_Keyword(parser);
  }
}

void Task_Face_Towards::Resolve_References() {
  Server *const server = Server::Instance();
  if (savedTargetId >= 0 && server != nullptr) {
    Hold_Target(server->Find_Object(savedTargetId));
  }
  // Cleared so that a second call does not take the target again.
  savedTargetId = -1;
}
