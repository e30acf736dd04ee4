#pragma once

#include "core/Vec2.h"
#include "orders/Server_Movable_Instructor.h"
#include "orders/Task.h"

#include <cstdint>

class Network_Packet;
class Path_Sequencer;
class Walking_Group;

// Walks the performer to the points its order gathers: out of the building
// it stands in, through the destinations and into the target. The route is
// the performer's movable's to find and walk; the task hears how it went
// and ends when the walk does.
class Task_Move : public Task, public Server_Movable_Instructor {
 public:
  static constexpr uint8_t MESSAGE_WAYPOINTS = 59;
  // Flag bits.
  static constexpr uint32_t FIRST_EXECUTION = 1u << 0;
  static constexpr uint32_t LAST_DESTINATION_VALID = 1u << 1;

  Task_Move(const Task_Blueprint *blueprint, uint8_t id);
  ~Task_Move() override;

  const char *Get_Kind_Name() const override { return "Move"; }
  int32_t Task_Interface() const override { return TASK_MOVE_ID; }

  bool Initialise(const Order_Parameters &parameters) override;
  bool Start() override;
  bool Suspend() override;
  bool Resume() override;
  bool Complete() override;
  bool Cancel() override;
  bool Terminate() override;

  // Before the start the point is only stored; once started it joins the
  // route while the path request is still queued, and is refused after.
  // Echo shows the point to the owner's client.
  bool Add_Waypoint(const Vec2<float> &point, bool echo) override;
  // Hands the order's points to the performer's movable as one route;
  // false when the performer cannot move.
  bool Issue_Route();
  // The route starts at the point instead of the performer's position.
  void Set_Exit_Start(const Vec2<float> &point);
  virtual void Stop_Moving();

  void Route_Result(int32_t code, const Vec2<float> *endPoint) override;
  void Movement_Completed(Server_Movable *movable, float time) override;
  void Path_Blocked() override;

  // Message 59: the destinations, or the own one while there are none.
  void Send_To_Client(const Server_Order &order) const override;
  void Save(Text_File_Writer &writer) const override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  void Resolve_References() override;

  uint32_t Flags() const { return flags; }
  const Vec2<float> &Destination() const { return destination; }
  void Set_Destination(const Vec2<float> &point) { destination = point; }
  const Vec2<float> &Position_To_Face() const { return positionToFace; }
  // What the movable last reported, for whoever watches the walk: the
  // route result code (-1 before any) and the arrival time (-1 before it).
  int32_t Last_Route_Result() const { return lastRouteResult; }
  float Arrival_Time() const { return arrivalTime; }

 protected:
  // The order's sequencer; null without an order.
  Path_Sequencer *Sequencer() const;
  Path_Sequencer *Ensure_Sequencer() const;
  // The performer's position in x and z, when it has one.
  bool Performer_Position(Vec2<float> &point) const;
  // The shared start and its routing; false when the task ended.
  bool Start_Walking();
  // The performer when it walks through its members (an army); null else.
  Walking_Group *Group_Performer() const;
  // A group performer whose members still walk, or are being sent off, for
  // this task: a member's report alone is not the group's.
  bool Group_Still_Walking() const;
  void Set_Flag(uint32_t flag, bool on) { flags = on ? flags | flag : flags & ~flag; }

 private:
  // The direction from the end towards the position to face; false when
  // there is none to face.
  bool Final_Direction(const Vec2<float> &end, Vec2<float> &direction) const;
  bool Issue_Group_Route(const Path_Sequencer &sequencer);
  void Group_Route_Result(bool walking);
  void Send_Points(const Server_Order &order, const Vec2<float> *points, uint32_t count) const;
  // Leaves the building the performer stands in along its way out.
  void Leave_Building();

  uint32_t flags = FIRST_EXECUTION;
  Vec2<float> positionToFace = {0.0f, 0.0f};
  Vec2<float> destination = {0.0f, 0.0f};
  int32_t lastRouteResult = -1;
  float arrivalTime = -1.0f;
  // Set while a group's members are handed their routes.
  bool sendingGroup = false;
  // A group walk has told its start sequence already.
  bool groupStartTold = false;
};
