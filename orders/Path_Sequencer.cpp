/*
 * Stores an order's route points and holds a back reference on the object its target path enters.
 * A change of target goes through Set_Target, which releases the old reference before it takes the
 * new one. Destruction and the target's own release both end in Drop_Target.
 */
#include "orders/Path_Sequencer.h"

#include "core/Safe_Reference_Reason_Table.h"
#include "orders/Server_Collidable.h"

#include <utility>

namespace {

int32_t Target_Reason() {
  // Registered on the first call; adding and releasing a reference must pass the same number.
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Path Sequencer Target");
  return reason;
}

}  // namespace

Path_Sequencer::~Path_Sequencer() { Drop_Target(); }

void Path_Sequencer::Drop_First_Target_Path_Point() {
  if (!targetPath.empty()) {
    targetPath.erase(targetPath.begin());
  }
}

// The pointer reaches into a vector, so adding to or clearing that list can make it invalid.
const Vec2<float> *Path_Sequencer::Last_Route_Point() const {
  if (!targetPath.empty()) {
    return &targetPath.back();
  }
  return destinations.empty() ? nullptr : &destinations.back();
}

void Path_Sequencer::Set_Exit_Path(const int32_t category, Server_Collidable &building) {
  exitPoints.clear();
  Points way;
  int32_t pathId = 0;
  if (building.Attach_Along_Path(nullptr, category, way, {building.position.x, building.position.z}, pathId)) {
    exitPoints = std::move(way);
  }
}

bool Path_Sequencer::Set_Target_Path(Server_Collidable &performer, const int32_t category,
                                     Server_Collidable &object, const Vec2<float> &near) {
  // Done before the attach attempt, so the target stays set even when the result is false.
  Set_Target(&object, category);
  targetPath.clear();
  Points way;
  int32_t pathId = 0;
  if (!object.Attach_Along_Path(&performer, category, way, near, pathId)) {
    return false;
  }
  targetPath = std::move(way);
  return !targetPath.empty();
}

void Path_Sequencer::Set_Target(Server_Collidable *const object, const int32_t category) {
  // Stored before the early return, as the same object may come with another category.
  targetCategory = category;
  if (object == target) {
    return;
  }
  Drop_Target();
  target = object;
  targetReference = object;
  if (target != nullptr) {
    target->Add_Back_Reference(this, Target_Reason(), __LINE__, __FILE__);
  }
}

void Path_Sequencer::Drop_Target() {
  if (targetReference != nullptr) {
    targetReference->Release_Back_Reference(this, Target_Reason(), __LINE__, __FILE__);
    target = nullptr;
    targetReference = nullptr;
  }
}

bool Path_Sequencer::Release_Safe_Reference(Safe_Reference_Target *const released, const int32_t reason) {
  if (target == nullptr || released != targetReference || reason != Target_Reason()) {
    return Report_Unknown_Safe_Reference(reason);
  }
  Drop_Target();
  return true;
}
