#include "orders/Travel_Minimiser.h"

#include <limits>

namespace {

constexpr float NO_COST = std::numeric_limits<float>::max();

// The cheapest of one line of the cost matrix over the open partners. A
// line whose cheapest partner cannot beat the dearest minimum found so far
// is given up early: abandoned. Ties keep the earlier partner.
struct Line_Minimum {
  float cost = NO_COST;
  size_t partner = 0;
  bool found = false;
  bool abandoned = false;
};

template <typename Cost_Of>
Line_Minimum Cheapest(const size_t count, const std::vector<bool> &closed, const float best, Cost_Of costOf) {
  Line_Minimum line;
  for (size_t partner = 0; partner < count; ++partner) {
    if (closed[partner]) {
      continue;
    }
    const float cost = costOf(partner);
    if (cost < line.cost) {
      if (cost <= best) {
        line.abandoned = true;
        return line;
      }
      line.cost = cost;
      line.partner = partner;
      line.found = true;
    }
  }
  return line;
}

}  // namespace

bool Travel_Minimiser::Assign() {
  const size_t n = subjects.size();
  if (destinations.size() != n) {
    return false;
  }
  std::vector<float> costs(n * n);
  for (size_t i = 0; i < n; ++i) {
    subjects[i]->assigned = false;
    for (size_t j = 0; j < n; ++j) {
      costs[i * n + j] = subjects[i]->Cost(*destinations[j]);
    }
  }
  std::vector<bool> assigned(n, false);
  std::vector<bool> taken(n, false);
  for (size_t step = 0; step < n; ++step) {
    Choice choice{};
    if (!Choose(costs, assigned, taken, choice)) {
      return false;
    }
    subjects[choice.subject]->Assign(*destinations[choice.destination]);
    subjects[choice.subject]->assigned = true;
    assigned[choice.subject] = true;
    taken[choice.destination] = true;
  }
  return true;
}

bool Travel_Minimiser::Choose(const std::vector<float> &costs, const std::vector<bool> &assigned,
                              const std::vector<bool> &taken, Choice &choice) const {
  const size_t n = subjects.size();
  float best = std::numeric_limits<float>::lowest();
  bool chosen = false;
  for (size_t i = 0; i < n; ++i) {
    if (assigned[i]) {
      continue;
    }
    const Line_Minimum row = Cheapest(n, taken, best, [&](const size_t j) { return costs[i * n + j]; });
    if (row.abandoned) {
      continue;
    }
    if (!row.found) {
      return false;
    }
    best = row.cost;
    choice = {i, row.partner};
    chosen = true;
  }
  for (size_t j = 0; j < n; ++j) {
    if (taken[j]) {
      continue;
    }
    const Line_Minimum column = Cheapest(n, assigned, best, [&](const size_t i) { return costs[i * n + j]; });
    if (column.abandoned) {
      continue;
    }
    // A destination that no subject can reach at a finite cost would
    // otherwise go to nobody.
    if (!column.found) {
      return false;
    }
    best = column.cost;
    choice = {column.partner, j};
    chosen = true;
  }
  return chosen;
}
