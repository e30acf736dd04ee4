#pragma once

#include <memory>

class Schematic_Registry;
class Server_Player;
class Server_Settlement;
class Text_File_Parser;
class Text_File_Writer;

// What drives a server player the computer plays. The player makes one
// while reading its AI_CONTROLLER block, ticks it, hands it every town and
// city gained or lost, saves it and deletes it; the computer player's
// library implements it and installs its maker where the program starts.
class Computer_Player {
 public:
  // A new computer player, not yet given its player.
  using Maker = std::unique_ptr<Computer_Player> (*)();

  Computer_Player() = default;
  Computer_Player(const Computer_Player &) = delete;
  Computer_Player &operator=(const Computer_Player &) = delete;
  virtual ~Computer_Player() = default;

  // With the parser just past AI_CONTROLLER and END_AI_CONTROLLER its block
  // end: takes on the player's settlements and reads the rest of the block.
  // False when the file ends inside it.
  virtual bool Init_From_Player(Server_Player *player, Text_File_Parser &parser) = 0;
  // Once per server tick of its player.
  virtual void Tick() = 0;
  // The player gained or lost a town or city.
  virtual void Add_Settlement(Server_Settlement &settlement) = 0;
  virtual void Remove_Settlement(Server_Settlement &settlement) = 0;
  // Colours what it plans in a client player's schematic overlay.
  virtual void Show_Schematics(Schematic_Registry &registry) = 0;
  // The block between AI_CONTROLLER and END_AI_CONTROLLER, which the player
  // writes itself.
  virtual bool Save(Text_File_Writer &writer) = 0;

  // Null takes the maker out again.
  static void Install_Maker(Maker maker);
  static bool Has_Maker();
  // A new computer player from the installed maker; null while none is.
  static std::unique_ptr<Computer_Player> Make();
};
