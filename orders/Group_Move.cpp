#include "orders/Group_Move.h"

#include "core/Vec3.h"
#include "orders/Server_Movable.h"
#include "orders/Travel_Minimiser.h"

namespace {

// A member of the group: where it stood when the plan was made, and the
// entry of the caller's list that receives its destination.
class Group_move_member : public Travel_minimisable_subject {
 public:
  Group_move_member(const Vec2<float> &position, Vec2<float> &output) : position(position), output(&output) {}

  void Assign(const Vec2<float> &destination) override { *output = destination; }
  float Cost(const Vec2<float> &destination) override {
    const float dx = destination.x - position.x;
    const float dz = destination.y - position.y;
    return dx * dx + dz * dz;
  }

 private:
  Vec2<float> position;
  Vec2<float> *output;
};

Vec2<float> Position_Of(Server_Movable &movable) {
  const Vec3<float> *const position = movable.Get_Position();
  return {position->x, position->z};
}

}  // namespace

void Plan_Group_Move(const std::vector<Server_Movable *> &movables, const Vec2<float> &target,
                     std::vector<Vec2<float>> &destinations) {
  for (Server_Movable *const movable : movables) {
    movable->Release_Destination_Claim();
  }
  // Sized once, so that the members' outputs stay where they point.
  destinations.assign(movables.size(), target);
  std::vector<Vec2<float>> candidates(movables.size(), target);
  std::vector<Group_move_member> members;
  members.reserve(movables.size());
  Travel_Minimiser minimiser;
  // Claims are not renewed while planning: members of one size take
  // successive ring spots through the shared counter, and a new size starts
  // again at the centre.
  int32_t counter = 0;
  float previousRadius = 0.0f;
  for (size_t i = 0; i < movables.size(); ++i) {
    Server_Movable &movable = *movables[i];
    members.emplace_back(Position_Of(movable), destinations[i]);
    minimiser.Add_Subject(&members.back());
    const float radius = movable.Get_Radius();
    if (radius != previousRadius) {
      counter = 0;
    }
    // A failed search leaves the target itself as the candidate.
    movable.Find_Free_Destination(target, candidates[i], &counter);
    minimiser.Add_Destination(&candidates[i]);
    previousRadius = radius;
  }
  minimiser.Assign();
}
