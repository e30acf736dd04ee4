#pragma once

#include "objects/Server_Order_Processor.h"
#include "objects/Server_Wall.h"

#include <cstdint>
#include <memory>
#include <vector>

class Server_City;

// The part of a player that holds its cities: it adopts, ticks, disables
// and saves them, and carries the player's order queue and items.
class Server_City_Manager : public Server_Order_Processor {
 public:
  static constexpr int32_t SERVER_CITY_MANAGER_ID = 2022;
  static constexpr int32_t SERVER_CITY_ID = 2021;

  // The most derived class builds the shared bases again with the same
  // values.
  Server_City_Manager(int32_t networkId, Manifestor_Blueprint *blueprint);
  // The cities go with their manager.
  ~Server_City_Manager() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Takes cities only.
  bool Adopt(Server_Side_Object *object) override;
  void Release_Member(Server_Side_Object *member) override;
  // The cities that are not disabled, then the order queue.
  void Update() override;
  void Disable() override;
  // The item piece, then the cities by network id.
  void Write_Creation_State(Network_Packet &packet) override;
  // The CITY blocks, then the order queue and the items; the base lines
  // are the holder's to place.
  bool Write_Block(Text_File_Writer &writer) override;

  const std::vector<Server_Side_Object *> &Cities() const { return cities; }
  // The planner of the player's walls; every player has one.
  Server_Wall &Wall_Layout() { return *wallLayout; }

 protected:
  // Lets every city go and deletes it; the holder's destruction decides
  // when, so that it comes before its other objects.
  void Release_Cities();

  // Made by the player, which the wall builds for.
  std::unique_ptr<Server_Wall> wallLayout;

 private:
  std::vector<Server_Side_Object *> cities;
};
