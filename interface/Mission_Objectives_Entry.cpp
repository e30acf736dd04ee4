/*
 * Keeps what one objective points at, map places and tracked objects, together with the widgets
 * that show it. Tracking an object registers a back reference on it under one shared reason. The
 * record is given up through Stop_Indicating, or through Release_Safe_Reference, which
 * Release_Fallen also uses for objects it finds destroyed. Markers start null and are filled in by
 * the window, while destroying them is done here.
 */
#include "interface/Mission_Objectives_Entry.h"

#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwTextBlock.h"
#include "PelmWindows/Destroy_Widget.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Client_Spatial.h"
#include "core/Safe_Reference_Reason_Table.h"

#include <utility>
#include <vector>

Mission_Objectives_Entry::Mission_Objectives_Entry(const int32_t state, const int32_t key, const wchar_t *const text,
                                                   std::string sprite)
    : state(state), key(key), text(text), sprite(std::move(sprite)) {}

Mission_Objectives_Entry::~Mission_Objectives_Entry() {
  // The back references go first, since the tracked objects would otherwise still refer to an
  // entry that is gone. Both lists are empty afterwards, so Destroy_Widgets has just the text
  // block and the bullet left.
  Stop_Indicating();
  Destroy_Widgets();
}

int32_t Mission_Objectives_Entry::Tracking_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Mission Objectives Tracked Object");
  return reason;
}

bool Mission_Objectives_Entry::Can_Track(Client_Side_Object *const object) {
  void *part = nullptr;
  return object != nullptr && !object->Is_Destroyed() &&
         object->Query_Interface(Client_Spatial::CLIENT_SPATIAL_ID, &part);
}

void Mission_Objectives_Entry::Release_Fallen() {
  // Collected before releasing, because Release_Safe_Reference erases from trackedObjects and
  // would invalidate the iterator of a loop still walking it.
  std::vector<Client_Side_Object *> fallen;
  for (const Tracked_Object &tracked : trackedObjects) {
    if (tracked.object->Is_Destroyed()) {
      fallen.push_back(tracked.object);
    }
  }
  for (Client_Side_Object *const object : fallen) {
    Release_Safe_Reference(object, Tracking_Reason());
  }
}

// Duplicates are not looked for: an object tracked twice has two records and two back references,
// and a release drops one of each.
void Mission_Objectives_Entry::Track(Client_Side_Object &object) {
  object.Add_Back_Reference(this, Tracking_Reason(), __LINE__, __FILE__);
  trackedObjects.push_back({&object, nullptr});
}

void Mission_Objectives_Entry::Stop_Indicating() {
  for (Indicated_Position &position : positions) {
    Destroy_Widget(position.marker);
  }
  positions.clear();
  for (Tracked_Object &tracked : trackedObjects) {
    Destroy_Widget(tracked.marker);
    tracked.object->Release_Back_Reference(this, Tracking_Reason(), __LINE__, __FILE__);
  }
  trackedObjects.clear();
}

void Mission_Objectives_Entry::Destroy_Widgets() {
  Destroy_Widget(textBlock);
  Destroy_Widget(bullet);
  for (Indicated_Position &position : positions) {
    Destroy_Widget(position.marker);
  }
  for (Tracked_Object &tracked : trackedObjects) {
    Destroy_Widget(tracked.marker);
  }
}

bool Mission_Objectives_Entry::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != Tracking_Reason()) {
    return Report_Unknown_Safe_Reference(reason);
  }
  for (auto each = trackedObjects.begin(); each != trackedObjects.end(); ++each) {
    if (static_cast<Safe_Reference_Target *>(each->object) != target) {
      continue;
    }
    each->object->Release_Back_Reference(this, reason, __LINE__, __FILE__);
    Destroy_Widget(each->marker);
    trackedObjects.erase(each);
    if (trackedObjects.empty() && positions.empty() && bullet != nullptr) {
      bullet->SetImage(state == INACTIVE ? INACTIVE_BULLET : PLAIN_BULLET);
    }
    return true;
  }
  return false;
}
