/*
 * Tries the group types in turn by dynamic cast and fills a new vector with plain pointers, so the
 * caller owns the list but not the objects in it.
 */
#include "tools/qvtool/Group_Members.h"

#include "players/Server_Army.h"
#include "players/Server_Formation.h"
#include "players/Server_Settlement.h"

std::vector<Server_Side_Object *> Group_Members(Server_Side_Object &group) {
  std::vector<Server_Side_Object *> members;
  if (const auto *const army = dynamic_cast<const Server_Army *>(&group)) {
    // The three lists are joined in this order; duplicates are kept.
    for (const auto *const list : {&army->Characters(), &army->Formations(), &army->Sub_Armies()}) {
      members.insert(members.end(), list->begin(), list->end());
    }
  } else if (const auto *const formation = dynamic_cast<const Server_Formation *>(&group)) {
    members = formation->Members();
  } else if (const auto *const settlement = dynamic_cast<const Server_Settlement *>(&group)) {
    settlement->For_Each_Member([&members](Server_Side_Object &member) { members.push_back(&member); });
  }
  return members;
}
