#pragma once

class Server_Landscape;

// Data that a layer above keeps over the server landscape's tiles, such as
// the path finder's regions: made when the level takes the landscape on,
// dropped before the tiles it was made from go or are laid again. Keepers
// join where the program starts (they are installed, never joined from a
// static object a linker may leave out) and leave when they go.
class Landscape_Tile_Keeper {
 public:
  virtual ~Landscape_Tile_Keeper() = default;

  virtual void Take_On(Server_Landscape &landscape) = 0;
  // Drops what it keeps when that was made from the landscape.
  virtual void Let_Go(const Server_Landscape &landscape) = 0;

  // Joining twice counts once.
  static void Join(Landscape_Tile_Keeper &keeper);
  static void Leave(Landscape_Tile_Keeper &keeper);
  static bool Has_Joined(const Landscape_Tile_Keeper &keeper);
  // Every keeper, in the order they joined. Taking on with none joined is
  // traced: the program did not install them.
  static void Take_On_All(Server_Landscape &landscape);
  static void Let_Go_All(const Server_Landscape &landscape);
};
