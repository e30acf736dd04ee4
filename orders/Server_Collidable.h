#pragma once

#include "clientserver/Server_Spatial.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "orders/Timed_Move.h"

#include <cstdint>
#include <memory>
#include <vector>

class Collision_Manager;
class Network_Packet;
struct Move_Schedule;

// Every server body with a place in the world. It moves without per-tick
// steps: it holds one timed move, and its place at any time is the move's
// point of that time. The level's collision manager ends the moves in
// end-time order and brings the moving bodies to their places each tick;
// every new move goes to the clients, which play it back on their own clock.
class Server_Collidable : public Server_Spatial {
 public:
  static constexpr int32_t SERVER_COLLIDABLE_ID = 2029;
  // The scheduled-move part of the body.
  static constexpr int32_t MANAGED_COLLISION_ID = 2100;
  static constexpr uint8_t MESSAGE_STRAIGHT_MOVE = 215;
  static constexpr uint8_t MESSAGE_ARC_MOVE = 216;
  // The end time of a body at rest.
  static constexpr float FOREVER = Timed_Move::OPEN_END;

  // What moving a body's place did to the tiles it stands on.
  enum class Tile_Move : uint8_t { NONE, MOVED, REFUSED };

  // The body takes the running level's collision manager; without one its
  // position is set directly and its moves are never scheduled.
  explicit Server_Collidable(int32_t networkId);
  // Leaves the schedule and every list of the manager.
  ~Server_Collidable() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;

  // --- Timed moves.
  // The body stands at the point from this time on. A body that was
  // moving gets a move of no duration from where it was to the point, which
  // ends at the next update.
  void Place_At(float time, Vec2<float> point);
  // The body follows the command from the start to the end time.
  void Start_Move(float startTime, float endTime, const Move_Command &command);
  // Ends the move where it has the body at the time (inside the playable
  // box), rests there and stands there at terrain height.
  void Rest_At(float time);
  // The move has ended at its end time. A body that does not walk on rests
  // at the end point, so that no ended move stays due.
  virtual void Move_Ended(float endTime);
  // Tells the clients of the move just scheduled, except for the first one
  // after creation (the creation state carries the place) and for bodies
  // whose replicas never move on their own: buildings, containers, missiles.
  virtual void Announce_Move();
  // Message 215 or 216 of the scheduled move.
  virtual void Write_Move_State(Network_Packet &packet) const;

  void Position_At(float time, Vec2<float> &out) const;
  // False (out unchanged) while the move has no direction.
  bool Direction_At(float time, Vec2<float> &out) const;
  // From the move as scheduled when it is; a resting body is at its start.
  void Scheduled_Position_At(float time, Vec2<float> &out) const;
  bool Is_Moving() const { return !move.Is_Open(); }
  const Timed_Move &Current_Move() const { return move; }
  // Null while the move waits to be scheduled.
  const Move_Schedule *Schedule_Record() const { return schedule.get(); }
  bool Is_Managed() const { return managed; }

  // --- Place and heading.
  // A managed body is placed at (x, z) now and stands at terrain height;
  // the height given is ignored.
  using Server_Spatial::Set_Position;
  void Set_Position(const Vec3<float> &newPosition, bool notify) override;
  // Where object creation puts the body.
  void Place(float time, const Vec3<float> &point);
  // Stands at (x, z) at terrain height; the move stays as it is.
  void Set_Ground_Position(Vec2<float> point);
  // Brings the body to where its move has it at the time; when that reaches
  // its tiles, their occupants may act, even on other bodies' moves.
  void Update_Position(float time);
  void Refresh_Height();
  // A direction of no length leaves the heading.
  void Face_Direction(Vec2<float> direction);
  // The way a heading looks; the inverse of Travel_Facing.
  static Vec2<float> Facing_To_Direction(float facing);

  // POSITION inside the playable box places the body there; one outside is
  // read and ignored.
  bool Read_Keyword(Text_File_Parser &parser) override;
  bool Read_Position(Text_File_Parser &parser);

  // 0 keeps the body out of collisions.
  float Collision_Radius() const { return radius; }
  void Set_Radius(float newRadius);
  // Heights of a floating body are the higher of the ground and the water.
  bool Floats_On_Water() const { return floatsOnWater; }
  void Set_Floats_On_Water(bool floats) { floatsOnWater = floats; }

  // --- Attachment paths: ways into and out of a body along its model's
  // attachment points. Only bodies with a model have them; the others
  // have no path and no walkers on one.
  // Chooses a path of the category for the child (none: only find one)
  // from the start point and fills the list with its points in step order.
  virtual bool Attach_Along_Path(Server_Collidable *, int32_t, std::vector<Vec2<float>> &, const Vec2<float> &,
                                 int32_t &) {
    return false;
  }
  virtual int32_t Count_Attachments_On_Path(int32_t) const { return 0; }

 protected:
  // Physical bodies stand on tiles; other bodies have none.
  virtual Tile_Move Move_To_Tile_At(const Vec3<float> &) { return Tile_Move::NONE; }

 private:
  friend class Collision_Manager;

  bool Announces_Moves();
  float Ground_Height(float x, float z) const;
  void Mark_Dirty();

  Collision_Manager *manager = nullptr;
  Timed_Move move;
  std::unique_ptr<Move_Schedule> schedule;
  float radius = 0.0f;
  bool managed = false;
  bool floatsOnWater = false;
  bool skipNextAnnouncement = true;
  // Kept by the manager.
  bool dirty = false;
  uint32_t placedInWalk = 0;
};
