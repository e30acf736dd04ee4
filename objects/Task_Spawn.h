#pragma once

#include "core/Safe_Referencer.h"
#include "core/Vec2.h"
#include "orders/Task.h"
#include "orders/Task_Held_Object.h"

#include <cstdint>

class Item_Bearer_Blueprint;
class Server_Building;
class Server_Character;
class Server_Owner;

// A building making a character. The owning player pays when the work
// begins; the task's triggers count the work up, and the action that ends
// the task brings the character out. Cancelled, or with its building gone,
// the task gives the cost back.
class Task_Spawn : public Task, public Safe_Referencer {
 public:
  static constexpr int32_t EVENT_ON_SPAWN = 20;

  Task_Spawn(const Task_Blueprint *blueprint, uint8_t id);
  ~Task_Spawn() override;

  const char *Get_Kind_Name() const override { return "Spawn"; }
  int32_t Task_Interface() const override { return TASK_SPAWN_ID; }
  const Item_Bearer_Blueprint *Spawn_Blueprint() const { return spawnBlueprint; }
  bool Cost_Deducted() const { return costDeducted; }
  Server_Side_Object *Spawned() const { return spawned.Get(); }

  // Without a blueprint to make, or on anything but a building, the task
  // completes at once (and so does its order).
  bool Initialise(const Order_Parameters &parameters) override;
  bool Start() override;
  bool Update() override;
  bool Cancel() override;
  // The moment the character comes out.
  bool Terminate() override;

  void Save(Text_File_Writer &writer) const override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  void Resolve_References() override;
  // The character going away ends the task.
  bool Release_Safe_Reference(Safe_Reference_Target *released, int32_t releasedReason) override;

 private:
  Server_Building *Building() const;
  // The player at the top of the building's owners as the server holds
  // it, and the same as the owner its objects know.
  Server_Side_Object *Player_Object() const;
  Server_Owner *Player() const;
  // Pays, checks the filter conditions and starts the work; a player who
  // cannot pay yet, or for whom a condition fails, leaves it waiting.
  void Begin();
  void Refund();
  Vec2<float> Spawn_Place(Server_Building &building, bool &onPath, Vec2<float> &pathStart) const;
  void Send_Out(Server_Character &character, Server_Building &building, bool onPath, const Vec2<float> &pathStart);
  bool Try_Order(Server_Character &character, const Order_Parameters &parameters);

  const Item_Bearer_Blueprint *spawnBlueprint = nullptr;
  Task_Held_Object spawned{*this};
  bool costDeducted = false;
};
