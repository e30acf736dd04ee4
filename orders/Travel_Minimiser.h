#pragma once

#include "core/Vec2.h"

#include <cstddef>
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
// remaining partner is the dearest, with that partner. Borrows both lists.
class Travel_Minimiser {
 public:
  void Add_Subject(Travel_minimisable_subject *subject) { subjects.push_back(subject); }
  void Add_Destination(const Vec2<float> *destination) { destinations.push_back(destination); }

  // True when every subject got a destination; false, with the pairs made
  // so far kept, when the counts differ or no finite cost is left.
  bool Assign();

 private:
  struct Choice {
    size_t subject;
    size_t destination;
  };

  // The pair that the next step settles; false when some subject or
  // destination has no finite cost left.
  bool Choose(const std::vector<float> &costs, const std::vector<bool> &assigned, const std::vector<bool> &taken,
              Choice &choice) const;

  std::vector<Travel_minimisable_subject *> subjects;
  std::vector<const Vec2<float> *> destinations;
};
