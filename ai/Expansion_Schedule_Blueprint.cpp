/*
 * Makes a settlement's expansion schedule, or returns null and discards it when Init fails.
 */
#include "ai/Expansion_Schedule_Blueprint.h"

#include "ai/Expansion_Schedule.h"

std::unique_ptr<Schedule> Expansion_Schedule_Blueprint::Create_Schedule(Server_Settlement &settlement) {
  auto schedule = std::make_unique<Expansion_Schedule>();
  if (!schedule->Init(*this, settlement)) {
    return nullptr;
  }
  return schedule;
}
