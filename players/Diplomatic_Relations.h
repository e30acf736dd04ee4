#pragma once

#include "gameset/Game_Set.h"

#include <cstdint>
#include <map>

// One player's diplomatic statuses toward the others and its standing
// offers. A status is held by both sides alike, the game set's default
// status being no entry, and an offer always lies below the status in
// force. The server player and its replica keep the same rules.
template <typename Player>
class Diplomatic_Relations {
 public:
  int32_t Status(const Player *const other) const {
    const auto found = statuses.find(const_cast<Player *>(other));
    return found != statuses.end() ? found->second : Game_Set::Default_Diplomatic_Status;
  }
  // -1 when there is no offer.
  int32_t Offer(const Player *const other) const {
    const auto found = offers.find(const_cast<Player *>(other));
    return found != offers.end() ? found->second : -1;
  }
  // Sets the status between self and other on both sides and drops either
  // side's offer that no longer lies below it.
  void Set_Status(Player *const self, Player *const other, Diplomatic_Relations &theirs, const int32_t status) {
    if (status == Game_Set::Default_Diplomatic_Status) {
      statuses.erase(other);
      theirs.statuses.erase(self);
    } else {
      statuses[other] = status;
      theirs.statuses[self] = status;
    }
    if (Offer(other) >= status) {
      offers.erase(other);
    }
    if (theirs.Offer(self) >= status) {
      theirs.offers.erase(self);
    }
  }
  void Set_Offer(Player *const other, const int32_t offer) { offers[other] = offer; }
  void Erase_Offer(Player *const other) { offers.erase(other); }
  // Forgets a player that goes: its status and its offer toward this one.
  void Forget(Player *const other) {
    statuses.erase(other);
    offers.erase(other);
  }

  const std::map<Player *, int32_t> &Statuses() const { return statuses; }
  const std::map<Player *, int32_t> &Offers() const { return offers; }

 private:
  std::map<Player *, int32_t> statuses;
  std::map<Player *, int32_t> offers;
};
