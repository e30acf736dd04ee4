#include "orders/Group_Move.h"

#include "core/Vec3.h"
#include "orders/Server_Movable.h"
#include "orders/Travel_Minimiser.h"

#include <algorithm>
#include <limits>
#include <span>

namespace {

Vec2<float> Position_Of(Server_Movable &movable) {
  const Vec3<float> *const position = movable.Get_Position();
  return {position->x, position->z};
}

}  // namespace

struct Group_Move_Plan::State {
  // A member of the group: where it stood when the plan was made, and the
  // entry of the plan's list that receives its destination.
  class Group_move_member : public Travel_minimisable_subject {
   public:
    Group_move_member(const Vec2<float> &position, Vec2<float> &output) : position(position), output(&output) {}

    void Assign(const Vec2<float> &destination) override { *output = destination; }
    float Cost(const Vec2<float> &destination) override {
      const float dx = destination.x - position.x;
      const float dz = destination.y - position.y;
      return dx * dx + dz * dz;
    }
    void Costs(const std::span<const Vec2<float>> destinations, const std::span<float> costs) override {
      const size_t count = std::min(destinations.size(), costs.size());
      for (size_t k = 0; k < count; ++k) {
        const float dx = destinations[k].x - position.x;
        const float dz = destinations[k].y - position.y;
        costs[k] = dx * dx + dz * dz;
      }
    }

   private:
    Vec2<float> position;
    Vec2<float> *output;
  };

  // Sized once, so that the members' outputs and the minimiser's
  // destinations stay where they point.
  std::vector<Vec2<float>> destinations;
  std::vector<Vec2<float>> candidates;
  std::vector<Group_move_member> members;
  Travel_Minimiser minimiser;
};

Group_Move_Plan::Group_Move_Plan(const std::vector<Server_Movable *> &movables, const Vec2<float> &target)
    : state(std::make_unique<State>()) {
  for (Server_Movable *const movable : movables) {
    movable->Release_Destination_Claim();
  }
  State &plan = *state;
  plan.destinations.assign(movables.size(), target);
  plan.candidates.assign(movables.size(), target);
  plan.members.reserve(movables.size());
  // Claims are not renewed while planning: members of one size take
  // successive ring spots through the shared counter, and a new size starts
  // again at the centre.
  int32_t counter = 0;
  float previousRadius = 0.0f;
  for (size_t i = 0; i < movables.size(); ++i) {
    Server_Movable &movable = *movables[i];
    plan.members.emplace_back(Position_Of(movable), plan.destinations[i]);
    plan.minimiser.Add_Subject(&plan.members.back());
    const float radius = movable.Get_Radius();
    if (radius != previousRadius) {
      counter = 0;
    }
    // A failed search leaves the target itself as the candidate.
    movable.Find_Free_Destination(target, plan.candidates[i], &counter);
    plan.minimiser.Add_Destination(&plan.candidates[i]);
    previousRadius = radius;
  }
  plan.minimiser.Begin();
}

Group_Move_Plan::~Group_Move_Plan() = default;

bool Group_Move_Plan::Work(int64_t &budget) { return state->minimiser.Work(budget); }

const std::vector<Vec2<float>> &Group_Move_Plan::Destinations() const { return state->destinations; }

void Plan_Group_Move(const std::vector<Server_Movable *> &movables, const Vec2<float> &target,
                     std::vector<Vec2<float>> &destinations) {
  Group_Move_Plan plan(movables, target);
  int64_t budget = std::numeric_limits<int64_t>::max();
  while (!plan.Work(budget)) {
  }
  destinations = plan.Destinations();
}
