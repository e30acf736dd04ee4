#include "orders/Collision_Manager.h"

#include "orders/Server_Collidable.h"

#include <algorithm>

namespace {

Collision_Manager *current = nullptr;

}  // namespace

Collision_Manager *Collision_Manager::Current() { return current; }

void Collision_Manager::Set_Current(Collision_Manager *const manager) { current = manager; }

Collision_Manager::~Collision_Manager() {
  if (current == this) {
    current = nullptr;
  }
  for (auto &[endTime, object] : schedule) {
    object->schedule.reset();
    object->manager = nullptr;
  }
  for (Server_Collidable *const object : dirty) {
    object->dirty = false;
    object->manager = nullptr;
  }
  for (Server_Collidable *const object : registered) {
    object->manager = nullptr;
  }
}

void Collision_Manager::Update(const float now) {
  bool changed = true;
  while (changed) {
    changed = !dirty.empty();
    // Taken whole: scheduling only announces, it never marks anything dirty.
    std::vector<Server_Collidable *> batch;
    batch.swap(dirty);
    for (Server_Collidable *const object : batch) {
      object->dirty = false;
      Unschedule(*object);
      Schedule_Move(*object);
    }
    changed = Fire_First(now) || changed;
  }
}

void Collision_Manager::Schedule_Move(Server_Collidable &object) {
  object.schedule = std::make_unique<Move_Schedule>();
  Move_Schedule &record = *object.schedule;
  record.object = &object;
  record.move = object.move;
  object.Announce_Move();
  // Before any move of the same end time: the newest of equals ends first.
  record.entry = schedule.emplace_hint(schedule.lower_bound(record.move.endTime), record.move.endTime, &object);
}

bool Collision_Manager::Fire_First(const float now) {
  if (schedule.empty() || !(schedule.begin()->first < now)) {
    return false;
  }
  Server_Collidable &object = *schedule.begin()->second;
  const Move_Schedule *const fired = object.schedule.get();
  const float endTime = fired->move.endTime;
  object.Move_Ended(endTime);
  // A body that let its ended move stand would be fired again at every
  // pass; it rests where the move ended instead.
  if (!object.dirty && object.schedule.get() == fired) {
    object.Server_Collidable::Move_Ended(endTime);
  }
  return true;
}

void Collision_Manager::Update_Positions(const float now) {
  ++walk;
  walking = true;
  walkNext = schedule.begin();
  while (walkNext != schedule.end() && walkNext->first != Timed_Move::OPEN_END) {
    Server_Collidable *const object = walkNext->second;
    // Moved on first: the body's own place may take it off the schedule.
    ++walkNext;
    if (object->placedInWalk == walk) {
      continue;
    }
    object->placedInWalk = walk;
    object->Update_Position(now);
  }
  walking = false;
}

void Collision_Manager::Mark_Dirty(Server_Collidable &object) {
  if (!object.dirty) {
    object.dirty = true;
    dirty.push_back(&object);
  }
}

void Collision_Manager::Unschedule(Server_Collidable &object) {
  if (object.schedule != nullptr) {
    if (walking && walkNext == object.schedule->entry) {
      ++walkNext;
    }
    schedule.erase(object.schedule->entry);
    object.schedule.reset();
  }
}

void Collision_Manager::Forget(Server_Collidable &object) {
  Unschedule(object);
  // Looked for from the newest: a level of many placed props that goes
  // before its first update lets them go newest first.
  if (object.dirty) {
    dirty.erase(std::find(dirty.rbegin(), dirty.rend(), &object).base() - 1);
    object.dirty = false;
  }
  registered.erase(&object);
}

void Collision_Manager::Set_Registered(Server_Collidable &object, const bool isRegistered) {
  if (isRegistered) {
    registered.insert(&object);
  } else {
    registered.erase(&object);
  }
}
