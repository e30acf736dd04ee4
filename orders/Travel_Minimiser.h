#pragma once

#include "core/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Something that travels to one of several destinations: a member of a
// group move, or of a formation forming up.
class Travel_minimisable_subject {
 public:
  virtual ~Travel_minimisable_subject() = default;

  // The subject is to go to this destination.
  virtual void Assign(const Vec2<float> &destination) = 0;
  // What going there would cost; finite.
  virtual float Cost(const Vec2<float> &destination) = 0;

  // Owned by the minimiser while it assigns.
  bool assigned = false;
};

// Pairs subjects with as many destinations so that the dearest single trip
// stays small: each step settles the subject or destination whose cheapest
// remaining partner is the dearest, with that partner. Of equals, subjects
// go before destinations and earlier ones before later ones; a subject's
// or destination's cheapest partner is the earliest of equal costs. The
// pairing depends on nothing but the costs and the order things were added,
// so server and client, and a saved game, pair alike. Borrows both lists.
class Travel_Minimiser {
 public:
  void Add_Subject(Travel_minimisable_subject *subject) { subjects.push_back(subject); }
  void Add_Destination(const Vec2<float> *destination) { destinations.push_back(destination); }

  // Beyond this many, the costs of the group, two for every pair, would not
  // fit in memory.
  static constexpr size_t MOST_SUBJECTS = 65536;

  // True when every subject got a destination; false, with the pairs made
  // so far kept, when the counts differ, there are more than MOST_SUBJECTS
  // or no finite cost is left.
  bool Assign();

 private:
  // Costs as unsigned numbers of the same order, subject by subject, then
  // the same destination by destination.
  using Cost_Matrix = std::unique_ptr<uint32_t[]>;

  Cost_Matrix Costs() const;

  std::vector<Travel_minimisable_subject *> subjects;
  std::vector<const Vec2<float> *> destinations;
};
