/*
 * Supplies what the kinds of schedule share: waiting for a turn, running an action sequence and
 * answering the release of a reference.
 */
#include "ai/Schedule.h"

#include "ai/AI_Slots.h"
#include "clientserver/Server.h"
#include "gameset/Action_Sequence.h"

Schedule::~Schedule() = default;

bool Schedule::Release_Safe_Reference(Safe_Reference_Target *, const int32_t reason) {
  return Report_Unknown_Safe_Reference(reason);
}

void Schedule::Run_Sequence(Action_Sequence &sequence, const char *, Server_Side_Object *const context, const char *) {
  if (!sequence.Empty()) {
    sequence.Execute(context);
  }
}

// With nextSlot at 40, tick 39 answers true and changes nothing, while tick 40 takes a new slot
// and answers false. Without a server the tick counts as 0, which passes the initial nextSlot of
// 0.
bool Schedule::Wait_For_Slot() {
  const Server *const server = Server::Instance();
  const int32_t tick = server != nullptr ? server->Update_Id() : 0;
  if (tick < nextSlot) {
    return true;
  }
  nextSlot = next_ai_slot();
  return false;
}
