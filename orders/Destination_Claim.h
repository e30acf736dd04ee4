#pragma once

#include "core/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class Destination_Claim_List;
class Server_Movable;

// A disc around the point where a movable means to stop, so that others
// sent to the same place choose spots of their own. Each movable holds one;
// while linked it sits in the level's claim list.
class Destination_Claim {
 public:
  // owner is borrowed: the movable that holds this claim (null for the
  // list's sentinels).
  explicit Destination_Claim(Server_Movable *owner = nullptr) : owner(owner) {}
  Destination_Claim(const Destination_Claim &) = delete;
  Destination_Claim &operator=(const Destination_Claim &) = delete;
  // A claim never outlives its place in the list.
  ~Destination_Claim() { Release(); }

  // Joins the tail of the list with this radius when not linked yet; a
  // linked claim keeps its list and radius. Either way it moves to the
  // point.
  void Claim(Destination_Claim_List &list, const Vec2<float> &point, float newRadius);
  // Leaves the list; nothing when not linked.
  void Release();

  bool Is_Linked() const { return linked; }
  Vec2<float> Point() const { return {x, z}; }
  float Radius() const { return radius; }
  Server_Movable *Owner() const { return owner; }
  // The following claim of the list, null after the last.
  const Destination_Claim *Next_Claim() const;

 private:
  friend class Destination_Claim_List;

  Destination_Claim *next = nullptr;
  Destination_Claim *previous = nullptr;
  // The list the claim is linked into; null while unlinked.
  Destination_Claim_List *list = nullptr;
  float x = 0.0f;
  float z = 0.0f;
  Server_Movable *owner;
  bool linked = false;
  float radius = 0.0f;
  // Where the list's area index keeps the claim: its square's key (or
  // Destination_Claim_List::UNPLACED) and its place among the square's
  // claims.
  int64_t square = 0;
  size_t slot = 0;
};

// The claims of one level in the order they were made, between a head and
// a tail sentinel. An index of the ground in squares finds the claims near
// a point, so that a search for a free spot, which asks for many points,
// does not test every claim of the level for each.
class Destination_Claim_List {
 public:
  // The side of an index square, in world units: a few units' discs.
  static constexpr float SQUARE = 8.0f;
  // Claims the squares cannot hold (a radius over a square's side, a point
  // far off or not a number) are kept apart and tested on every question.
  static constexpr int64_t UNPLACED = INT64_MIN;

  Destination_Claim_List();
  Destination_Claim_List(const Destination_Claim_List &) = delete;
  Destination_Claim_List &operator=(const Destination_Claim_List &) = delete;
  // Unlinks whatever is still listed, so that no claim points into a gone
  // list.
  ~Destination_Claim_List();

  // True when the disc of this radius round the point overlaps no listed
  // claim's disc; discs that only touch leave each other free.
  bool Is_Free(const Vec2<float> &point, float radius) const;

  // Null when the list is empty.
  const Destination_Claim *First() const;
  size_t Count() const;

 private:
  friend class Destination_Claim;

  void Append(Destination_Claim &claim);
  void Unlink(Destination_Claim &claim);
  // The claim's point changed: it moves to the square of the new one.
  void Move(Destination_Claim &claim);
  void Index(Destination_Claim &claim);
  void Unindex(Destination_Claim &claim);
  // Every claim tested, in list order.
  bool Is_Free_Of_All(const Vec2<float> &point, float radius) const;

  Destination_Claim head;
  Destination_Claim tail;
  std::unordered_map<int64_t, std::vector<Destination_Claim *>> squares;
  std::vector<Destination_Claim *> unplaced;
};
