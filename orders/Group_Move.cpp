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

    const Vec2<float> &Position() const { return position; }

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
  // Each part's members and spots by their index, in list order; part is
  // the one being paired, by a minimiser of its own.
  std::vector<std::vector<size_t>> memberParts;
  std::vector<std::vector<size_t>> spotParts;
  size_t part = 0;
  std::unique_ptr<Travel_Minimiser> minimiser;

  void Divide(const Vec2<float> &target, size_t mostPairedTogether);
  void Begin_Part();
};

namespace {

// The indices of the points, nearest the target first, of equals the
// earlier first.
std::vector<size_t> Nearest_First(const std::vector<Vec2<float>> &points, const Vec2<float> &target) {
  std::vector<float> distances;
  distances.reserve(points.size());
  for (const Vec2<float> &point : points) {
    const float dx = point.x - target.x;
    const float dz = point.y - target.y;
    distances.push_back(dx * dx + dz * dz);
  }
  std::vector<size_t> order(points.size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(),
                   [&distances](const size_t a, const size_t b) { return distances[a] < distances[b]; });
  return order;
}

}  // namespace

// A group that is paired whole keeps its list order, so that its plan is
// the one a single pairing gives.
void Group_Move_Plan::State::Divide(const Vec2<float> &target, const size_t mostPairedTogether) {
  const size_t n = members.size();
  const size_t most = std::max<size_t>(1, mostPairedTogether);
  const size_t parts = std::max<size_t>(1, (n + most - 1) / most);
  std::vector<size_t> byMember(n);
  std::vector<size_t> bySpot(n);
  for (size_t i = 0; i < n; ++i) {
    byMember[i] = i;
    bySpot[i] = i;
  }
  if (parts > 1) {
    std::vector<Vec2<float>> standing;
    standing.reserve(n);
    for (const Group_move_member &member : members) {
      standing.push_back(member.Position());
    }
    byMember = Nearest_First(standing, target);
    bySpot = Nearest_First(candidates, target);
  }
  size_t first = 0;
  for (size_t p = 0; p < parts; ++p) {
    const size_t end = n * (p + 1) / parts;
    std::vector<size_t> memberPart(byMember.begin() + static_cast<std::ptrdiff_t>(first),
                                   byMember.begin() + static_cast<std::ptrdiff_t>(end));
    std::vector<size_t> spotPart(bySpot.begin() + static_cast<std::ptrdiff_t>(first),
                                 bySpot.begin() + static_cast<std::ptrdiff_t>(end));
    std::sort(memberPart.begin(), memberPart.end());
    std::sort(spotPart.begin(), spotPart.end());
    memberParts.push_back(std::move(memberPart));
    spotParts.push_back(std::move(spotPart));
    first = end;
  }
}

void Group_Move_Plan::State::Begin_Part() {
  minimiser = std::make_unique<Travel_Minimiser>();
  for (const size_t i : memberParts[part]) {
    minimiser->Add_Subject(&members[i]);
  }
  for (const size_t i : spotParts[part]) {
    minimiser->Add_Destination(&candidates[i]);
  }
  minimiser->Begin();
}

Group_Move_Plan::Group_Move_Plan(const std::vector<Server_Movable *> &movables, const Vec2<float> &target,
                                 const size_t mostPairedTogether)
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
    const float radius = movable.Get_Radius();
    if (radius != previousRadius) {
      counter = 0;
    }
    // A failed search leaves the target itself as the candidate.
    movable.Find_Free_Destination(target, plan.candidates[i], &counter);
    previousRadius = radius;
  }
  plan.Divide(target, mostPairedTogether);
  plan.Begin_Part();
}

Group_Move_Plan::~Group_Move_Plan() = default;

// A part that ends within the budget lets the next begin on what is left.
bool Group_Move_Plan::Work(int64_t &budget) {
  State &plan = *state;
  for (;;) {
    if (plan.minimiser == nullptr) {
      return true;
    }
    if (!plan.minimiser->Work(budget)) {
      return false;
    }
    if (++plan.part == plan.memberParts.size()) {
      plan.minimiser.reset();
      return true;
    }
    plan.Begin_Part();
    if (budget <= 0) {
      return false;
    }
  }
}

size_t Group_Move_Plan::Part_Count() const { return state->memberParts.size(); }

const std::vector<Vec2<float>> &Group_Move_Plan::Destinations() const { return state->destinations; }

void Plan_Group_Move(const std::vector<Server_Movable *> &movables, const Vec2<float> &target,
                     std::vector<Vec2<float>> &destinations) {
  Group_Move_Plan plan(movables, target);
  int64_t budget = std::numeric_limits<int64_t>::max();
  while (!plan.Work(budget)) {
  }
  destinations = plan.Destinations();
}
