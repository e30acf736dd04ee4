#pragma once

#include "objects/Client_Unit.h"

#include <cstdint>

class Character_Blueprint;
class Movement_Band_Blueprint;
struct Landscape_Tile;

// The replica of a character: a unit that walks, playing back the moves
// its server twin announces with the walk of the nearest movement band,
// and whose body sinks into the ground a while after it died.
class Client_Character : public Client_Unit {
 public:
  static constexpr int32_t CLIENT_CHARACTER_ID = 1015;
  // A body lies this long before it sinks, then sinks SINK_DEPTH units
  // over SINK_SECONDS.
  static constexpr float LIE_SECONDS = 20.0f;
  static constexpr float SINK_SECONDS = 30.0f;
  static constexpr float SINK_DEPTH = 10.0f;

  Client_Character(int32_t networkId, Character_Blueprint *blueprint);
  // Takes the body off the list of those sinking.
  ~Client_Character() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  void On_Destroyed() override;

  // A move segment at that speed (units a second) plays; the band's walk
  // keeps running when the band stays, at the rate of the speed.
  void Update_Movement_Animation(float speed) override;
  // The moves ran out.
  void Stop_Movement_Animation() override;
  bool Can_Traverse_Tile(const Landscape_Tile &tile) const;
  // Null while the character does not walk.
  const Movement_Band_Blueprint *Current_Band() const { return currentBand; }

  // Once per client frame: the bodies whose time came sink a step.
  static void Update_Sinking_Characters();
  // When the body starts sinking, in client seconds; negative when it is
  // not on the list.
  float Sinking_Start() const;

 private:
  Character_Blueprint *Character_Kind() const;

  const Movement_Band_Blueprint *currentBand = nullptr;
};
