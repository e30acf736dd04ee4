#pragma once

#include "objects/Client_Unit.h"
#include "orders/Order_Parameters.h"
#include "terrain/Footprint_Tile.h"

#include <cstdint>
#include <memory>
#include <vector>

class Building_Blueprint;
class Command_Blueprint;
class Footprint_Blueprint;
class Schematic;
class Ground_heights;

// The replica of a building: a unit that stays where it was built. It lays
// its footprint on the client's tiles, stays in view once the local player
// has seen any corner of it, and keeps the default orders its server twin
// gives units it spawns.
class Client_Building : public Client_Unit {
 public:
  static constexpr int32_t CLIENT_BUILDING_ID = 1013;
  static constexpr uint8_t MESSAGE_DEFAULT_ORDER_PARAMETERS = 61;

  Client_Building(int32_t networkId, Building_Blueprint *blueprint);
  ~Client_Building() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
  // Starting also lays the footprint.
  void Reapply_Disable() override;
  // The footprint follows a new blueprint.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  static constexpr int32_t OWN_SIGHT_RADIUS = 3;

  // A building shoots from its edge, not its middle: its footprint's reach
  // adds to "Maximum Missile Range".
  float Get_Item(int16_t item) const override;
  bool fog_hidden(const Ground_heights &ground) const override;
  // Once the viewer has seen another's building, the fog no longer hides it.
  void on_drawn(Scene_Viewer *viewer) override;
  // A building with a footprint keeps the tiles it was laid on, wherever
  // a later place would put it.
  void Update_Tile() override;
  bool Update_Tile_At(const Vec3<float> &at, bool &changed) override;
  // A building without a sight range of its own still lets its owner see
  // the ground about it.
  int32_t Sight_Radius_For(const Client_Owner *viewer) override;

  // The footprint's tiles on the client's landscape: their pathfinding
  // states, the building as occupant (one sight disc for all of them) and
  // level ground under a flattened foundation. Nothing without a footprint
  // or a landscape, or when laid already.
  void Register_Footprint();
  void Unregister_Footprint();
  bool Footprint_Registered() const { return (flags & FOOTPRINT_REGISTERED) != 0; }
  // Tiles along x and z of the footprint as last laid; 0 before.
  int32_t Extent_X() const { return extentX; }
  int32_t Extent_Z() const { return extentZ; }
  // Null until a building that spawns units has laid its footprint.
  const Order_Parameters *Default_Order_Parameters() const { return parameters.get(); }

  // The rally point, while the local player's building that spawns units is
  // selected: the object its spawned units go to is shown as chosen, else
  // the flag (the buoy for a building that spawns on water) stands at their
  // destination.
  void Show_Rally_Point();
  void On_Selected() override;
  void On_Deselected() override;
  void Set_Controller(Client_Side_Object *player) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  // Walls and gatehouses go at once, so that a piece laid in their place in
  // the same frame finds their tiles free; other buildings wait for the
  // client's next safe point.
  void Defer_Delete() override;
  // Null until the default order parameters are made.
  const Schematic *Rally_Flag() const { return rallyFlag.get(); }
  const Schematic *Rally_Buoy() const { return rallyBuoy.get(); }
  // The physical object the default orders name; null when none.
  Client_Physical_Object *Rally_Target() const { return target; }
  // The command named like the default order; null when there is none.
  const Command_Blueprint *Default_Command() const { return defaultCommand; }

 private:
  static constexpr uint32_t FOOTPRINT_REGISTERED = 1;

  Building_Blueprint *Building() const;
  Footprint_Blueprint *Footprint() const;
  bool Is_Wall() const;
  bool Keeps_Default_Orders() const;
  // The footprint's tiles and cells at the building's place, its origin
  // taken off; fills the extent.
  bool Compute_Footprint(Footprint_Blueprint &footprint);
  bool Read_Default_Order_Parameters(Network_Packet &packet);
  void Create_Rally_Markers();
  void Hide_Rally_Markers();
  void Hold_Target(Client_Physical_Object *object);

  uint32_t flags = 0;
  int32_t extentX = 0;
  int32_t extentZ = 0;
  std::unique_ptr<Order_Parameters> parameters;
  const Command_Blueprint *defaultCommand = nullptr;
  Client_Physical_Object *target = nullptr;
  // The same object as the target of the safe reference, taken while it
  // lives: its body may be gone when it withdraws the reference.
  Client_Side_Object *heldTarget = nullptr;
  std::unique_ptr<Schematic> rallyFlag;
  std::unique_ptr<Schematic> rallyBuoy;
};
