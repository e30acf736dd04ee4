/*
 * Finds the direct members of a collective by trying three casts in turn and filling the caller's
 * list from the first that fits.
 */
#include "players/Client_Group_Members.h"

#include "players/Client_Army.h"
#include "players/Client_Formation.h"
#include "players/Client_Settlement.h"

bool Client_Group_Members(const Client_Side_Object &object, std::vector<Client_Side_Object *> &members) {
  if (const auto *const formation = dynamic_cast<const Client_Formation *>(&object)) {
    // Replaces what the caller's list held; later changes to the formation do not reach this copy.
    members = formation->Members();
  } else if (const auto *const army = dynamic_cast<const Client_Army *>(&object)) {
    members = army->Members();
  } else if (const auto *const settlement = dynamic_cast<const Client_Settlement *>(&object)) {
    members = settlement->Members();
  } else {
    return false;
  }
  return true;
}
