#pragma once

#include "gameset/Finder_Role_Sources.h"

#include <functional>
#include <vector>

class Client_Level;
class Server_Level;

// What the finders, equations and positions of a running game read from
// the objects, orders, players and levels built above the game set. The
// levels come from whoever holds them (the game's world, a tool); the game
// window answers for the pointer and its command panel while it exists;
// the rest is the game's own. Installed for its lifetime: a game's world
// stands in for the sources of the program around it, which are installed
// again when the world goes, unless someone has installed others since.
class Game_Finder_Sources : public Finder_Role_Sources {
 public:
  Game_Finder_Sources(std::function<Server_Level *()> serverLevel, std::function<Client_Level *()> clientLevel);
  ~Game_Finder_Sources() override;
  Game_Finder_Sources(const Game_Finder_Sources &) = delete;
  Game_Finder_Sources &operator=(const Game_Finder_Sources &) = delete;

  Server_Side_Object *Current_Server_Level() override;
  Client_Side_Object *Current_Client_Level() override;
  Server_Side_Object *User_Of(Server_Side_Object &player) override;
  Client_Side_Object *User_Of(Client_Side_Object &player) override;
  Client_Side_Object *Object_Under_Pointer() override;
  Client_Side_Object *Selection_Front() override;
  bool Command_Panel_Click(bool right) override;
  Server_Side_Object *Evaluated_Order_Target() override;
  Server_Side_Object *Pending_Order_Target() override;
  Client_Side_Object *Client_Evaluated_Order_Target() override;
  bool Current_Task_Target(Server_Side_Object &object, Server_Side_Object *&target) override;
  Server_Side_Object *Collision_Subject(Server_Side_Object &object) override;
  void Collect_Level_Players(std::vector<Server_Side_Object *> &players) override;
  void Collect_Level_Players(std::vector<Client_Side_Object *> &players) override;
  bool Collect_Alias_Members(int32_t alias, std::vector<Server_Side_Object *> &members) override;
  bool Collect_Alias_Members(int32_t alias, std::vector<Client_Side_Object *> &members) override;
  bool Collect_Near(Server_Side_Object &context, int32_t distance, std::vector<Near_Object> &near) override;
  int32_t Region_At(float x, float z) override;
  bool Is_Doing_Order_Category(Server_Side_Object &object, int32_t category) override;
  bool Is_Doing_Order_Category(Client_Side_Object &object, int32_t category) override;
  bool Is_Doing_Task_Category(Server_Side_Object &object, int32_t category) override;
  bool Active_Order_Blueprint(Server_Side_Object &object, const Order_Blueprint *&blueprint) override;
  int32_t Diplomatic_Status(Server_Side_Object &from, Server_Side_Object &to) override;
  int32_t Diplomatic_Status(Client_Side_Object &from, Client_Side_Object &to) override;
  int32_t Players_Remaining_Server() override;
  int32_t Players_Remaining_Client() override;
  bool Is_Music_Playing(Server_Side_Object &player) override;
  bool Is_Music_Playing(Client_Side_Object &player) override;
  bool Right_Click_Flag(Server_Side_Object &player) override;
  bool Claimed_Destination(Server_Side_Object &object, Vec2<float> &point) override;
  bool Spawn_Point(Server_Side_Object &object, Vec2<float> &point) override;
  bool Free_Place_For(Server_Side_Object &object, const Vec2<float> &from, const Vec2<float> *towards,
                      bool fromOwnPlace, Vec2<float> &place) override;

  // The game window's answers: the object under the pointer, and whether
  // its command panel is handling a click of the right (or left) button.
  // Empty functions answer null and false.
  void Answer_From_Window(std::function<Client_Side_Object *()> underPointer, std::function<bool(bool)> panelClick);

 private:
  std::function<Server_Level *()> serverLevel;
  std::function<Client_Level *()> clientLevel;
  std::function<Client_Side_Object *()> underPointer;
  std::function<bool(bool)> panelClick;
};
