#include "ai/AI_Slots.h"

#include "clientserver/Server.h"

namespace {

// Three seconds of game time: how long a new turn waits when no turn is
// handed out ahead.
constexpr int32_t FIRST_SLOT_DELAY = 15;

}  // namespace

int32_t Next_AI_Slot(const int32_t tickCount, int32_t &counter) {
  const int32_t slot = counter > tickCount ? counter : tickCount + FIRST_SLOT_DELAY;
  counter = slot + 1;
  return slot;
}

int32_t next_ai_slot() {
  Server *const server = Server::Instance();
  if (server == nullptr) {
    int32_t fresh = -1;
    return Next_AI_Slot(0, fresh);
  }
  return Next_AI_Slot(server->Update_Id(), server->AI_Slot_Counter());
}
