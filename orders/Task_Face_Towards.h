#pragma once

#include "core/Safe_Referencer.h"
#include "core/Vec2.h"
#include "orders/Server_Movable_Instructor.h"
#include "orders/Task.h"

class Server_Movable;

// A task that turns its performer towards a point. Characters turn at
// once; whatever turns over time finishes through Movement_Completed.
class Task_Face_Towards : public Task, public Server_Movable_Instructor, public Safe_Referencer {
 public:
  // Closer than this in x and z the performer already faces the point.
  static constexpr float LEAST_DISTANCE = 2.5f;

  Task_Face_Towards(const Task_Blueprint *blueprint, uint8_t id);
  ~Task_Face_Towards() override;

  const char *Get_Kind_Name() const override { return "Face Towards"; }
  int32_t Task_Interface() const override { return TASK_FACE_TOWARDS_ID; }
  Server_Side_Object *Get_Target() const override { return target; }
  const Vec2<float> &Position_To_Face() const { return positionToFace; }

  bool Initialise(const Order_Parameters &parameters) override;
  bool Start() override;
  // Skips the turn while the performer walks a route.
  bool Update() override;
  // Stops a walk under way.
  bool Terminate() override;

  void Route_Result(int32_t, const Vec2<float> *) override {}
  void Movement_Completed(Server_Movable *, float) override { Terminate(); }
  void Path_Blocked() override {}

  void Save(Text_File_Writer &writer) const override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  void Resolve_References() override;
  // The target going away is only forgotten: the task goes on.
  bool Release_Safe_Reference(Safe_Reference_Target *released, int32_t releasedReason) override;

 private:
  void Hold_Target(Server_Side_Object *object);
  void Drop_Target();
  bool Worth_Turning_To() const;
  Server_Movable *Movable_On_Route() const;

  Vec2<float> positionToFace = {0.0f, 0.0f};
  Server_Side_Object *target = nullptr;
  int32_t reason = -1;
  int32_t savedTargetId = -1;
};
