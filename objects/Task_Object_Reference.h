#pragma once

#include "core/Safe_Referencer.h"
#include "core/Vec2.h"
#include "gameset/Object_Referencing_Task.h"
#include "objects/Task_Move.h"

#include <cstdint>

class Manifestor_Blueprint;
class Server_Movable;
class Server_Physical_Object;

// The task of an order that acts on another object: its performer goes to
// the target and works on it. The target is held by a safe reference under
// the reason of the task's category, so the target knows who works on it,
// and the task forgets a target that goes away. Walking there, following a
// target that moves and coming back when it slips away are this task's;
// the work itself is the blueprint's sequences, animation and triggers.
class Task_Object_Reference : public Task_Move, public Safe_Referencer, public Object_Referencing_Task {
 public:
  // Flag bits of the reference, apart from those of the move.
  static constexpr uint32_t TARGET_PATH_ATTACHED = 1u << 0;
  static constexpr uint32_t PROXIMITY_REACHED = 1u << 1;
  static constexpr uint32_t LEAVE_AFTER_ANIMATION = 1u << 2;

  // The order's task: the performer is the order's owner once attached,
  // the target comes with the parameters.
  Task_Object_Reference(const Task_Blueprint *blueprint, uint8_t id);
  // A task seen from the target's side only. Without a game set no
  // category reason exists, and no target is held.
  Task_Object_Reference(const Task_Blueprint *blueprint, uint8_t id, Server_Side_Object *performer,
                        Server_Side_Object *target);
  ~Task_Object_Reference() override;
  Task_Object_Reference(const Task_Object_Reference &) = delete;
  Task_Object_Reference &operator=(const Task_Object_Reference &) = delete;

  const char *Get_Kind_Name() const override { return "Object Reference"; }
  int32_t Task_Interface() const override { return TASK_OBJECT_REFERENCE_ID; }
  Server_Side_Object *Get_Target() const override { return target; }
  Server_Side_Object *Performer() const override;
  bool Is_Active() const override { return State() == PROCESS_ACTIVE; }
  // The target leaving ends the task.
  bool Release_Safe_Reference(Safe_Reference_Target *released, int32_t releasedReason) override;

  bool Initialise(const Order_Parameters &parameters) override;
  bool Start() override;
  bool Update() override;
  bool Suspend() override;
  bool Resume() override;
  // Cancelling a reference terminates it: the target is given up either way.
  bool Cancel() override;
  bool Terminate() override;

  void Route_Result(int32_t code, const Vec2<float> *endPoint) override;
  void Movement_Completed(Server_Movable *movable, float time) override;

  void Save(Text_File_Writer &writer) const override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  void Resolve_References() override;

  // Holds the object (null: none) in place of the old target.
  void Set_Target(Server_Side_Object *object);
  // The blueprint's target finder's choice for the performer; null when it
  // found none (the task or the order may then have ended).
  Server_Side_Object *Reevaluate_Target() override;
  void Evaluate_Proximity();
  // Whether performer and target are near enough, with the points used.
  bool In_Proximity(bool skipWhenAttached, bool honourAttachment, bool useTargetSize, Vec2<float> *performerPoint,
                    Vec2<float> *targetPoint) const;
  // Sets off towards the target, or marks it reached when the performer is
  // there already; false when the task ended.
  bool Move_Towards_Target(bool checkAttachment);
  // An attacker whose way is blocked by a building takes that building as
  // its target instead; false when nothing of the kind blocks it.
  bool Attack_Wall_Instead();

  uint32_t Reference_Flags() const { return referenceFlags; }
  float Proximity() const { return proximity; }

 private:
  // Whose rules the task follows: the performer, or a formation's first
  // member.
  Server_Side_Object *Context() const;
  bool Performer_Is_Formation() const;
  bool Is_Type(int32_t classType) const;
  Server_Physical_Object *Physical_Performer() const;
  Server_Movable *Performer_Movable() const;
  bool Performer_Moving() const;
  bool Target_Moving() const;
  bool Has_Category_Path() const;
  // The blueprint asks for the target to be sought again after a blocked
  // walk, and the target may still come within reach: it has a movable, or
  // it is an army, which walks through its members.
  bool Waits_For_Blocked_Target() const;
  void Set_Reference_Flag(uint32_t flag, bool on) {
    referenceFlags = on ? referenceFlags | flag : referenceFlags & ~flag;
  }
  void Face_Target();
  Vec2<float> Follow_Offset(const Vec2<float> &point) const;
  bool Follows() const;
  bool Proximity_Dissatisfied();
  bool Move_To_Valid_Position_Towards_Target();
  bool Filters_Hold() const;
  // A build aimed at a building site works on the site's foundation, put
  // down on the way; false when it cannot stand there.
  bool Build_On_Site_Foundation();
  // A build whose target has become another kind of building (its
  // foundation converted into what it stands for) has nothing left to do.
  bool Target_Built_Up() const;
  void Act();
  // Lets go of the path the performer was attached to on the target.
  void Detach_Performer();
  bool Holds_Target(Server_Side_Object *object);

  Server_Side_Object *sideOnlyPerformer = nullptr;
  Server_Side_Object *target = nullptr;
  int32_t reason = -1;
  uint32_t referenceFlags = 0;
  float proximity = -1.0f;
  int32_t savedTargetId = -1;
  // What a build's target was when the build began; null for other tasks.
  const Manifestor_Blueprint *buildingFrom = nullptr;
};
