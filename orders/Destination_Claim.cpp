#include "orders/Destination_Claim.h"

void Destination_Claim::Claim(Destination_Claim_List &list, const Vec2<float> &point, const float newRadius) {
  if (!linked) {
    list.Append(*this);
    radius = newRadius;
  }
  x = point.x;
  z = point.y;
}

void Destination_Claim::Release() {
  if (linked) {
    Destination_Claim_List::Unlink(*this);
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
}

void Destination_Claim_List::Unlink(Destination_Claim &claim) {
  claim.previous->next = claim.next;
  claim.next->previous = claim.previous;
  claim.next = nullptr;
  claim.previous = nullptr;
  claim.linked = false;
}
