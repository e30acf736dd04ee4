#pragma once

#include "objects/Server_Unit.h"
#include "core/Vec2.h"
#include "orders/Order_Parameters.h"

#include "terrain/Footprint_Tile.h"

#include <cstdint>
#include <memory>
#include <vector>

class Footprint_Blueprint;
class Server_Landscape;

// A building on the server: a unit that stands.
class Server_Building : public Server_Unit {
 public:
  // Sent to the replica with the parameters the building's units now take.
  static constexpr uint8_t MESSAGE_DEFAULT_ORDER_PARAMETERS = 61;
  // Sent to the replica of a town founded by an upgrade, with the
  // building's id.
  static constexpr uint8_t MESSAGE_TOWN_FOUNDED_BY = 17;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Building(int32_t networkId, Manifestor_Blueprint *blueprint);
  // Lets the target of its parameters go.
  ~Server_Building() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  // The unit's, then the target its saved order parameters name.
  void Resolve_References() override;
  // PARAM_BLOCK with the order parameters a player gave, then the unit's
  // lines.
  bool Write_Block(Text_File_Writer &writer) override;
  // A building that keeps order parameters reads the first PARAM_BLOCK;
  // any other passes over it.
  bool Read_Keyword(Text_File_Parser &parser) override;
  // Started as any body, then standing on its whole footprint instead of
  // the one tile under its centre.
  void Start() override;
  // The settlement that holds it follows from its kind: the player's city
  // manager, the nearest town or city, or a town founded for a rural
  // centre. False for a kind the game set does not know.
  bool Join(Server_Side_Object *holder) override;
  // Its settlement lets it go first.
  void Remove() override;
  // Only building blueprints are taken. The footprint is laid again for the
  // new blueprint, and an independent building upgraded to a rural centre
  // founds a town.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // Lays the blueprint's footprint again when the given one differs.
  bool Switch_Footprint(const Footprint_Blueprint *footprint) override;
  // Missiles shot from a building start at its edge: their range reaches
  // that much further.
  float Get_Item(int16_t item) override;
  // A spawn path belongs to the model of one animation state: once the
  // footprint lies, a building that makes units sends them out where the
  // new state's model has its path.
  void Play_Animation(uint8_t state, bool loop) override;

  // Whether units made here take the building's order parameters (where to
  // go, what to do): buildings with a footprint that are no piece of a wall.
  bool Keeps_Default_Order_Parameters() const;
  // A copy of the record becomes what units made here take, when the
  // building keeps such parameters; its replica hears of it.
  void Set_Default_Order_Parameters(const Order_Parameters &parameters);
  // Null while the building has none.
  const Order_Parameters *Default_Order_Parameters() const { return defaultOrderParameters.get(); }
  // Whether a player gave the parameters (or a save kept them); those made
  // for the spawn point are neither kept nor saved.
  bool Parameters_Given() const { return parametersGiven; }

  // Where units made here appear: the first point of a free spawn path of
  // the model, else the footprint's exit tile, else the first tile in front
  // of the footprint.
  const Vec2<float> &Spawn_Point() const { return spawnPoint; }
  // Where they go: the parameters' destination, or the spawn point kept
  // inside the play area.
  const Vec2<float> &Rally_Point() const { return rallyPoint; }
  void Compute_Spawn_Point();

  // Puts the footprint of the blueprint on the landscape's tiles where the
  // building stands: the building occupies them and they take the
  // footprint's pathfinding states. Putting it down widens the wall
  // extension by the current step. Nothing when it lies already or the
  // blueprint has none.
  void Place_Footprint();
  // Takes the footprint off the tiles it was put on.
  void Remove_Footprint();
  bool Footprint_Laid() const { return footprintLaid; }
  // The tiles of the landscape the building occupies.
  const std::vector<Tile_Coordinate> &Occupied_Tiles() const { return occupiedTiles; }
  // The footprint's first tile once laid, else the body's.
  const Landscape_Tile *First_Occupied_Tile() const override;

 private:
  static int32_t Target_Reason();
  void Release_Target();
  void Hold_Target(Server_Side_Object *target);

  Footprint_Blueprint *Footprint();
  // The tiles under the building where it stands now, with their records.
  void Compute_Footprint_Tiles(Footprint_Blueprint &footprint);
  // The ground under the flattened tiles goes to the building's height;
  // what stands on them or next to them settles on the new ground.
  void Level_Ground(const std::vector<Tile_Coordinate> &flattened);
  // Walls, corners and crossroads: the pieces that pass over towers.
  bool Is_Wall_Piece() const;
  // Whether a tower or gatehouse of the same controller stands on the tile.
  bool Has_Own_Tower_Piece(Server_Landscape &landscape, Tile_Coordinate tile) const;
  // The props and other buildings standing on the tile are deleted.
  void Clear_Tile_For_Footprint(Server_Landscape &landscape, Tile_Coordinate tile);
  // The centre of the first tile off the footprint, looking out the front,
  // then right, back and left; the building's own place when the map has
  // none of them.
  Vec2<float> Point_Off_Footprint() const;
  void Send_Parameters();
  // An independent building made a rural centre founds a town that holds
  // it; its replica learns the building.
  void Found_Town(const Manifestor_Blueprint *previous);

  std::unique_ptr<Order_Parameters> defaultOrderParameters;
  bool parametersGiven = false;
  bool footprintLaid = false;
  // The exit tile's centre of the last laying, or the building's place.
  Vec2<float> exitPoint = {0.0f, 0.0f};
  bool hasExitTile = false;
  Vec2<float> spawnPoint = {0.0f, 0.0f};
  Vec2<float> rallyPoint = {0.0f, 0.0f};
  std::vector<Tile_Coordinate> occupiedTiles;
  // The tiles the footprint closed to the path search.
  std::vector<Tile_Coordinate> pathTiles;
};
