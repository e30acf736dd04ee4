#pragma once

#include "gameset/World_Making_Services.h"

// The world making of the game set's object creations and order
// assignments, done by the current level, its players and their objects.
class Game_World_Making : public World_Making_Services {
 public:
  // Installs the one instance, which lasts the whole run.
  static void Install();

  bool Take_Network_Id(int32_t &id) override;
  void Cancel_All_Orders(Server_Side_Object &object) override;
  Server_Side_Object *Create_Formation(Server_Side_Object &context, const std::vector<Server_Side_Object *> &members,
                                       int32_t type, Server_Side_Object *parent) override;
  bool Set_Body_Down(Server_Side_Object &object, const Object_Finder_Blueprint *appearanceSource,
                     Vec3<float> &place) override;
  void Assign_Order(const Order_Assignment_Blueprint &assignment, Server_Order_Processor &processor) override;
};
