/*
 * Prints what computer players do as it happens and counts it per player. Orders, foundings,
 * trainings and schedule changes arrive through the listener methods, while attacks are found by
 * polling: Look_At_Tick walks the objects each computer player holds and compares their targets
 * with those of the look before. Both ways go through Of, which creates a player's totals on first
 * use, and Print_Totals later prints one line for each entry made that way.
 */
#include "tools/qvtool/Level_AI_Listing.h"

#include "clientserver/Server_Manifestation.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "core/Text_Encoding.h"
#include "gameset/Game_Set.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "tools/qvtool/Group_Members.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

namespace {

// The diplomatic status whose holders a computer player's units attack.
constexpr const char *ENEMY_STATUS = "Enemy";

double Level_AI_Now() { return static_cast<double>(Time_Manager::Server_Clock().Current_Time()); }

// Game-set text is ANSI; the terminal takes UTF-8.
std::string Level_AI_Shown(const std::string &ansi) { return Wide_To_Utf8(Ansi_To_Wide(ansi)); }

// Interface queries change nothing, but are not declared const.
Server_Side_Object &Queried(const Server_Side_Object &object) { return const_cast<Server_Side_Object &>(object); }

// Gives an empty string for an object without a manifestation; part is used only when the query
// succeeds.
std::string Blueprint_Name_Of(const Server_Side_Object &object) {
  void *part = nullptr;
  return Queried(object).Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part)
             ? Level_AI_Shown(static_cast<Server_Manifestation *>(part)->Blueprint_Name())
             : std::string();
}

// Null both when nobody owns the object and when the owner is not a Server_Player, since a dynamic
// cast of null gives null.
const Server_Player *Level_AI_Player_Of(const Server_Side_Object &object) {
  return dynamic_cast<const Server_Player *>(object.Owning_Player());
}

// Reads the player's own status toward the target's owner, not the reverse, so one side can count
// the other as an enemy without being counted as one. Unowned targets and the player's own objects
// give false.
bool Is_Enemy_Of(const Server_Player &player, const Server_Side_Object &target) {
  const Server_Player *const other = Level_AI_Player_Of(target);
  if (other == nullptr || other == &player) {
    return false;
  }
  const int32_t status = player.Get_Diplomatic_Status(other);
  // The status is an index into the game set's list; a value outside it, such as -1, means no
  // enemy and is not looked up.
  return status >= 0 && status < Game_Set::Diplomatic_Statuses.Count() &&
         Game_Set::Diplomatic_Statuses.Get(status) == ENEMY_STATUS;
}

// What a unit (a character: a missile it looses is not one) is at: its
// current task's target, else its order's; null for anything else.
const Server_Side_Object *Unit_Target(Server_Side_Object &member) {
  void *part = nullptr;
  // The first query only tests that the member is a character; its result is overwritten by the
  // second, which supplies the pointer cast below.
  if (!member.Query_Interface(Server_Side_Object::SERVER_CHARACTER_ID, &part) ||
      !member.Query_Interface(Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, &part)) {
    return nullptr;
  }
  const auto *const orders = static_cast<Server_Order_Processor *>(part);
  const Server_Side_Object *const taskTarget = orders->Get_Current_Task_Target();
  return taskTarget != nullptr ? taskTarget : orders->Get_Current_Order_Target();
}

// A player's objects and those its groups hold, however deep, by network id.
std::map<int32_t, Server_Side_Object *> Objects_Held_By(const Server_Player &player) {
  std::map<int32_t, Server_Side_Object *> found;
  std::vector<Server_Side_Object *> next;
  for (const auto &[id, member] : player.Members()) {
    next.push_back(member);
  }
  while (!next.empty()) {
    Server_Side_Object *const object = next.back();
    next.pop_back();
    // A group met again (it holds itself, or a member twice) is not walked again.
    if (!found.emplace(object->Network_Id(), object).second) {
      continue;
    }
    for (Server_Side_Object *const held : Group_Members(*object)) {
      next.push_back(held);
    }
  }
  return found;
}

// The players the listing watches: those run by a computer player.
bool Is_Computer_Player(const Server_Player &player) { return player.Get_AI_Controller() != nullptr; }

}  // namespace

Level_AI_Listing::Level_AI_Listing() { AI_Activity::Install(this); }

// Clears the listener instead of putting an earlier one back, so two listings should not be alive
// at the same time.
Level_AI_Listing::~Level_AI_Listing() { AI_Activity::Install(nullptr); }

// The map's operator[] adds an entry with zero counts for a player not seen before.
Level_AI_Listing::Totals &Level_AI_Listing::Of(const Server_Player &player) { return totals[player.Network_Id()]; }

void Level_AI_Listing::Order_Given(const Server_Player &player, const Server_Side_Object &worker,
                                   const Order_Blueprint &order, const Server_Side_Object *const target) {
  ++Of(player).orders;
  // An order without a target prints 0 as the target's id.
  std::printf("ai %g %d order %d \"%s\" %d\n", Level_AI_Now(), player.Network_Id(), worker.Network_Id(),
              Level_AI_Shown(order.Get_Name()).c_str(), target == nullptr ? 0 : target->Network_Id());
}

void Level_AI_Listing::Founded(const Server_Player &player, const Server_Side_Object &object) {
  ++Of(player).founded;
  std::printf("ai %g %d founded %d \"%s\"\n", Level_AI_Now(), player.Network_Id(), object.Network_Id(),
              Blueprint_Name_Of(object).c_str());
}

void Level_AI_Listing::Trained(const Server_Player &player, const Server_Side_Object &character) {
  ++Of(player).trained;
  std::printf("ai %g %d trained %d \"%s\"\n", Level_AI_Now(), player.Network_Id(), character.Network_Id(),
              Blueprint_Name_Of(character).c_str());
}

void Level_AI_Listing::Schedule_Changed(const Server_Player &player, const std::string_view scheduleName,
                                        const Schedule_Event event) {
  // Schedules are not counted; the call only makes sure that the player gets a totals line.
  Of(player);
  // Whatever is neither STARTED nor COMPLETED prints as timed-out, so a new event would need a
  // branch of its own.
  const char *const word = event == Schedule_Event::STARTED     ? "started"
                           : event == Schedule_Event::COMPLETED ? "completed"
                                                                : "timed-out";
  std::printf("ai %g %d schedule \"%s\" %s\n", Level_AI_Now(), player.Network_Id(),
              Level_AI_Shown(std::string(scheduleName)).c_str(), word);
}

// Builds a new map on each look instead of updating the old one, so units that have gone or
// stopped attacking drop out. Targets of 7, 7, none and 7 over four looks count as two attacks,
// because the gap forgets the first.
void Level_AI_Listing::Look_At_Tick(Server_Level &level) {
  std::map<int32_t, int32_t> now;
  for (const Server_Player *const player : level.Players()) {
    if (!Is_Computer_Player(*player)) {
      continue;
    }
    // Gives a computer player that does nothing a totals line of zeros.
    Of(*player);
    for (const auto &[id, member] : Objects_Held_By(*player)) {
      const Server_Side_Object *const target = Unit_Target(*member);
      if (target == nullptr || !Is_Enemy_Of(*player, *target)) {
        continue;
      }
      // Recorded before the comparison, so an attack that goes on is still known at the next look
      // although it prints nothing now.
      now[id] = target->Network_Id();
      const auto seen = attacking.find(id);
      if (seen != attacking.end() && seen->second == target->Network_Id()) {
        continue;
      }
      ++Of(*player).attacks;
      std::printf("ai %g %d attack %d %d \"%s\"\n", Level_AI_Now(), player->Network_Id(), id, target->Network_Id(),
                  Blueprint_Name_Of(*target).c_str());
    }
  }
  // Replaced only after the last player, since the comparisons above need the previous look.
  attacking = std::move(now);
}

void Level_AI_Listing::Print_Totals() const {
  for (const auto &[id, counts] : totals) {
    std::printf("ai %d totals orders %" PRId64 " founded %" PRId64 " trained %" PRId64 " attacks %" PRId64 "\n", id,
                counts.orders, counts.founded, counts.trained, counts.attacks);
  }
}
