#pragma once

#include "objects/Server_Item_Bearer.h"

#include <cstdint>
#include <map>

// A player of the level: the owner and controller of the objects it holds.
// The level reads players from PLAYER blocks; each child block in a
// player's block becomes an object the player owns and controls.
class Server_Player : public Server_Item_Bearer {
 public:
  static constexpr int32_t SERVER_CITY_MANAGER_ID = 2022;
  // Cheat flag that keeps "Hit Points" and "Structural Integrity" of the
  // player's objects out of the reach of packages.
  static constexpr uint32_t CHEAT_PROTECT_HEALTH = 1;

  Server_Player(int32_t networkId, Manifestor_Blueprint *blueprint);
  // The player's objects go with it.
  ~Server_Player() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Takes every object of the eleven child kinds as its own.
  bool Adopt(Server_Side_Object *object) override;
  void Release_Member(Server_Side_Object *member) override;
  // Its objects' blocks, then its items and base lines.
  bool Write_Block(Text_File_Writer &writer) override;

  // Status indices of the game set's ladder toward another player; the
  // default status when none is stored, offers -1 when none.
  int32_t Get_Diplomatic_Status(const Server_Player *other) const;
  void Set_Diplomatic_Status(Server_Player *other, int32_t status);
  int32_t Get_Diplomatic_Offer(const Server_Player *other) const;
  void Set_Diplomatic_Offer(Server_Player *other, int32_t offer);

  uint32_t Cheat_Flags() const { return cheatFlags; }
  void Set_Cheat_Flags(uint32_t flags) { cheatFlags = flags; }
  // By network id, so that they are written in a fixed order.
  const std::map<int32_t, Server_Side_Object *> &Members() const { return members; }

 private:
  uint32_t cheatFlags = 0;
  std::map<const Server_Player *, int32_t> statuses;
  std::map<const Server_Player *, int32_t> offers;
  std::map<int32_t, Server_Side_Object *> members;
};
