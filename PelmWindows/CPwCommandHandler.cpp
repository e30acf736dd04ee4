/*
 * Keeps commands in the order they were added; dispatch runs the first match and returns at once,
 * without touching the entries again.
 */
#include "PelmWindows/CPwCommandHandler.h"

#include "PelmWindows/CPwCommand.h"

void CPwCommandHandler::AddCommand(const int32_t eventId, CPwCommand *const command) {
  if (command != nullptr) {
    entries.push_back({eventId, command});
  }
}

int32_t CPwCommandHandler::Dispatch(const int32_t eventId, CPwWidget *const sender) {
  for (const Entry &entry : entries) {
    if (entry.eventId == eventId) {
      return entry.command->Invoke(sender);
    }
  }
  return 0;
}
