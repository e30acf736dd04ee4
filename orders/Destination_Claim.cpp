#include "orders/Destination_Claim.h"

#include <cmath>

namespace {

// Points farther out than this each way are kept apart: floats there are
// too coarse for the slack below.
constexpr double FARTHEST_INDEXED = 1 << 20;
// World units added to a question's reach, far above the rounding of its
// bounds at any indexed point.
constexpr double ROUNDING_SLACK = 1.0;
// A question reaching farther than this tests every claim instead of
// looking into that many squares.
constexpr double WIDEST_INDEXED_REACH = 8.0 * Destination_Claim_List::SQUARE;

bool Square_Of(const double coordinate, int64_t &square) {
  if (!(coordinate > -FARTHEST_INDEXED && coordinate < FARTHEST_INDEXED)) {
    return false;
  }
  square = static_cast<int64_t>(std::floor(coordinate / Destination_Claim_List::SQUARE));
  return true;
}

int64_t Square_Key(const int64_t column, const int64_t row) {
  return static_cast<int64_t>((static_cast<uint64_t>(column) << 32) | static_cast<uint32_t>(row));
}

}  // namespace

void Destination_Claim::Claim(Destination_Claim_List &list, const Vec2<float> &point, const float newRadius) {
  x = point.x;
  z = point.y;
  if (!linked) {
    radius = newRadius;
    list.Append(*this);
  } else {
    this->list->Move(*this);
  }
}

void Destination_Claim::Release() {
  if (linked) {
    list->Unlink(*this);
  }
}

const Destination_Claim *Destination_Claim::Next_Claim() const {
  // The tail sentinel is the only linked node without a follower.
  return next != nullptr && next->next != nullptr ? next : nullptr;
}

Destination_Claim_List::Destination_Claim_List() {
  head.next = &tail;
  tail.previous = &head;
}

Destination_Claim_List::~Destination_Claim_List() {
  while (head.next != &tail) {
    Unlink(*head.next);
  }
}

bool Destination_Claim_List::Is_Free(const Vec2<float> &point, const float radius) const {
  // Two discs overlap only within the sum of their radii's sizes (a
  // negative radius squares to a reach as well), and a placed claim's
  // radius is at most a square.
  const double reach = std::fabs(static_cast<double>(radius)) + SQUARE + ROUNDING_SLACK;
  int64_t left = 0;
  int64_t right = 0;
  int64_t bottom = 0;
  int64_t top = 0;
  if (!(reach <= WIDEST_INDEXED_REACH) || !Square_Of(point.x - reach, left) ||
      !Square_Of(point.x + reach, right) || !Square_Of(point.y - reach, bottom) || !Square_Of(point.y + reach, top)) {
    return Is_Free_Of_All(point, radius);
  }
  const auto overlaps = [&point, radius](const Destination_Claim &claim) {
    const float sum = radius + claim.radius;
    const float dx = point.x - claim.x;
    const float dz = point.y - claim.z;
    return sum * sum > dx * dx + dz * dz;
  };
  for (const Destination_Claim *const claim : unplaced) {
    if (overlaps(*claim)) {
      return false;
    }
  }
  for (int64_t column = left; column <= right; ++column) {
    for (int64_t row = bottom; row <= top; ++row) {
      const auto found = squares.find(Square_Key(column, row));
      if (found == squares.end()) {
        continue;
      }
      for (const Destination_Claim *const claim : found->second) {
        if (overlaps(*claim)) {
          return false;
        }
      }
    }
  }
  return true;
}

bool Destination_Claim_List::Is_Free_Of_All(const Vec2<float> &point, const float radius) const {
  for (const Destination_Claim *claim = First(); claim != nullptr; claim = claim->Next_Claim()) {
    const float reach = radius + claim->radius;
    const float dx = point.x - claim->x;
    const float dz = point.y - claim->z;
    if (reach * reach > dx * dx + dz * dz) {
      return false;
    }
  }
  return true;
}

const Destination_Claim *Destination_Claim_List::First() const { return head.next != &tail ? head.next : nullptr; }

size_t Destination_Claim_List::Count() const {
  size_t count = 0;
  for (const Destination_Claim *claim = First(); claim != nullptr; claim = claim->Next_Claim()) {
    ++count;
  }
  return count;
}

void Destination_Claim_List::Append(Destination_Claim &claim) {
  claim.previous = tail.previous;
  claim.next = &tail;
  tail.previous->next = &claim;
  tail.previous = &claim;
  claim.linked = true;
  claim.list = this;
  Index(claim);
}

void Destination_Claim_List::Unlink(Destination_Claim &claim) {
  Unindex(claim);
  claim.previous->next = claim.next;
  claim.next->previous = claim.previous;
  claim.next = nullptr;
  claim.previous = nullptr;
  claim.list = nullptr;
  claim.linked = false;
}

void Destination_Claim_List::Move(Destination_Claim &claim) {
  Unindex(claim);
  Index(claim);
}

void Destination_Claim_List::Index(Destination_Claim &claim) {
  int64_t column = 0;
  int64_t row = 0;
  const bool placed = std::fabs(claim.radius) <= SQUARE && Square_Of(claim.x, column) && Square_Of(claim.z, row);
  claim.square = placed ? Square_Key(column, row) : UNPLACED;
  std::vector<Destination_Claim *> &holders = placed ? squares[claim.square] : unplaced;
  claim.slot = holders.size();
  holders.push_back(&claim);
}

void Destination_Claim_List::Unindex(Destination_Claim &claim) {
  std::vector<Destination_Claim *> &holders = claim.square == UNPLACED ? unplaced : squares[claim.square];
  Destination_Claim *const last = holders.back();
  holders[claim.slot] = last;
  last->slot = claim.slot;
  holders.pop_back();
}
