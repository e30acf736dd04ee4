#pragma once

#include "objects/Server_Unit.h"
#include "orders/Server_Movable.h"

#include <cstdint>

class Character_Blueprint;
class Server_Building;

// A character on the server: a unit that walks, and that may be inside a
// building. Its blueprint gives its speed, spacing, turning and the ground
// it may cross; its route's commands play one after the other as its timed
// moves, each starting where and when the previous one ended.
class Server_Character : public Server_Unit, public Server_Movable {
 public:
  static constexpr int32_t KEYWORD_CONTAINING_BUILDING = 395238479;
  // The slowest a character walks, whatever its blueprint says.
  static constexpr float MINIMUM_SPEED = 0.75f;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Character(int32_t networkId, Manifestor_Blueprint *blueprint);
  // Lets its building go.
  ~Server_Character() override;

  // The character, its movable part, then the unit's parts.
  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  // The unit's, then the building a save put the character in.
  void Resolve_References() override;
  // CONTAINING_BUILDING while inside a building, then the unit's lines.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  // CONTAINING_BUILDING only; the unit's tables are the holder's to add.
  static void Add_Keyword_Table(Text_File_Manipulator &manipulator);

  // The building the character is inside; null when it is outside, also
  // once the building is gone.
  Server_Building *Containing_Building() const { return containingBuilding; }
  // Null takes the character out.
  void Set_Containing_Building(Server_Building *building);

  // --- Its place among the player's settlements and in the world.
  // The settlement that holds it follows from its character type: the
  // player's city manager, or the nearest town, city or either.
  bool Join(Server_Side_Object *holder) override;
  // A character leaves the game as a body: it gives up the place it
  // claimed and its settlement lets it go.
  void Remove() override;
  // Only character blueprints are taken.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // An idle character standing where it may not stand walks off.
  void Became_Idle() override;
  // A busy member keeps its formation busy.
  void Became_Busy() override;

  // --- The movable's questions, answered from the blueprint.
  float Get_Speed() override;
  bool Test_Tile_At_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId, int32_t column,
                              int32_t row) override;
  bool Test_Tile_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId) override;
  bool Can_Traverse_Tile_At(const Landscape_Tile &tile, int32_t column, int32_t row) override;
  bool Can_Traverse_Tile(const Landscape_Tile &tile) override;
  bool Can_Traverse_Terrain(const Landscape_Tile &tile) override;
  void Get_Facing_Direction(Vec2<float> &out) override;
  float Get_Radius() override;
  float Get_Ideal_Turn_Radius() override;
  float Get_Minimum_Turn_Radius() override;
  bool Has_Ideal_Turn_Radius() override;
  const Vec3<float> *Get_Position() override { return &position; }

  // --- Walking.
  // Plays the route's first command from now; a route is never refused.
  bool Begin_Route() override;
  // The direct attempt (keeping the start along the facing only for
  // characters that wheel), then the search, then nothing.
  bool Retry_Route(int32_t *retryCounter) override;
  void Stop_At(float time) override;
  // Refused without an instructor. Speed 0 is the character's own, slower
  // on arcs that would turn it faster than its blueprint allows.
  bool Execute_Move_Command(const Move_Command &command, float startTime, float speed) override;
  // The next command of the route starts at once; after the last the
  // instructor hears of the arrival and the character rests, unless the
  // instructor has already sent it on.
  void Move_Ended(float endTime) override;

  // --- What scripts do with the character at once.
  static constexpr uint8_t MESSAGE_TELEPORTED = 225;
  bool Copy_Facing_Of(const float angles[2]) override;
  // Drops its orders and its formation, stands at the place on its ground
  // and faces the pair; the replica hears 225 and looks about it afresh.
  bool Teleport(const Vec3<float> &place, const float angles[2]) override;

 private:
  static int32_t Containing_Reason();

  Server_Building *containingBuilding = nullptr;
  // Read from a save, until the references are resolved; -1 for none.
  int32_t savedContainingId = -1;
  const Character_Blueprint *Walker() const;
  float Arc_Speed_Limit(const Move_Command &command) const;
  bool In_Formation() const;
  // While the level runs, for characters that can be told to move and are
  // in no formation: the nearest free valid spot, when it is not where the
  // character stands, is where the game set's "Move to Nearest Valid
  // Position" creation sends it.
  void Move_To_Nearest_Valid_Position();
};
