#include "objects/Idle_Animation_Schedule.h"

#include "clientserver/Time_Manager.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "objects/Server_Physical_Object.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

float Now() { return Time_Manager::Server_Clock().Current_Time(); }

float Pause(const Server_Physical_Object &object) {
  const Physical_Object_Blueprint *const blueprint = object.Physical_Blueprint();
  return blueprint != nullptr ? blueprint->Random_Idle_Interval() : 0.0f;
}

// What is left of the body's current animation, in seconds; a looping one
// that has run past its first cycle has nothing left.
float Remaining_Seconds(const Server_Physical_Object &object) {
  const Emulated_renderable &model = object.Model();
  const float elapsed =
      static_cast<float>(static_cast<uint32_t>(Time_Manager::Server_Clock().Current_Milliseconds() - model.start));
  return std::max(model.Animation_Duration() - elapsed, 0.0f) * 0.001f;
}

}  // namespace

Idle_Animation_Schedule &Idle_Animation_Schedule::Instance() {
  static Idle_Animation_Schedule schedule;
  return schedule;
}

// After every booking of an earlier time, and before the last of exactly
// its time: its place among equals is kept as it always was, since the
// order of bodies due in the same tick is the order they play in.
void Idle_Animation_Schedule::Schedule_Idle(Server_Physical_Object &object, const float due) {
  Place &place = object.Idle_Place();
  if (place.scheduled) {
    return;
  }
  const Entry entry{due, &object};
  auto at = entries.upper_bound(entry);
  if (at != entries.begin() && !Earlier{}(*std::prev(at), entry)) {
    --at;
  }
  place.at = entries.emplace_hint(at, entry);
  place.scheduled = true;
}

void Idle_Animation_Schedule::Start_Idle_Schedule(Server_Physical_Object &object) {
  const Physical_Object_Blueprint *const blueprint = object.Physical_Blueprint();
  const Appearance_Blueprint *const appearance = object.Appearance();
  if (blueprint == nullptr || !blueprint->Get_Idle_Animations_Enabled() || appearance == nullptr ||
      appearance->Find_Animation(Server_Physical_Object::STATE_IDLE) == nullptr) {
    return;
  }
  Schedule_Idle(object, Now() + blueprint->Random_Idle_Interval());
}

void Idle_Animation_Schedule::Unschedule_Idle(Server_Physical_Object &object) {
  Place &place = object.Idle_Place();
  if (!place.scheduled) {
    return;
  }
  entries.erase(place.at);
  place.scheduled = false;
}

bool Idle_Animation_Schedule::Is_Scheduled(const Server_Physical_Object &object) {
  return object.Idle_Place().scheduled;
}

// The bodies due are taken off first: one booked again within this tick
// (a pause of no length) waits for the next tick instead of playing on
// without end.
void Idle_Animation_Schedule::Update_Idle_Animations() {
  const float now = Now();
  std::vector<Server_Physical_Object *> due;
  while (!entries.empty() && entries.begin()->due <= now) {
    Server_Physical_Object *const object = entries.begin()->object;
    Unschedule_Idle(*object);
    due.push_back(object);
  }
  for (Server_Physical_Object *const object : due) {
    // A reaction to an earlier play may have booked it already.
    if (Is_Scheduled(*object)) {
      continue;
    }
    float next = now;
    if (object->Animation_State() != Server_Physical_Object::STATE_DEFAULT) {
      // Not cut short: the pause starts when the animation ends.
      next += Remaining_Seconds(*object);
    } else {
      object->Play_Animation(Server_Physical_Object::STATE_IDLE, true);
      object->Mark_Play_Once();
      next += static_cast<float>(object->Model().Animation_Length()) * 0.001f;
    }
    Schedule_Idle(*object, next + Pause(*object));
  }
}
