#pragma once

#include "core/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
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
  // What going to each of the destinations would cost, in their order, as
  // Cost answers: a subject asked for a row at a time may do it faster.
  virtual void Costs(std::span<const Vec2<float>> destinations, std::span<float> costs);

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
  Travel_Minimiser();
  ~Travel_Minimiser();
  Travel_Minimiser(const Travel_Minimiser &) = delete;
  Travel_Minimiser &operator=(const Travel_Minimiser &) = delete;

  void Add_Subject(Travel_minimisable_subject *subject) { subjects.push_back(subject); }
  void Add_Destination(const Vec2<float> *destination) { destinations.push_back(destination); }

  // Beyond this many the costs of the group, two for every pair with their
  // partners' numbers, would take more than 200 MB: a caller with more
  // pairs them in parts (Group_Move_Plan).
  static constexpr size_t MOST_SUBJECTS = 4096;

  // True when every subject got a destination; false, with the pairs made
  // so far kept, when the counts differ, there are more than MOST_SUBJECTS
  // or no finite cost is left.
  bool Assign();

  // The same pairing spread over calls, for a caller that can spend only so
  // much at a time. Begin once the lists are complete; each Work spends
  // about the budget (one cost, or one partner looked at, is one unit; the
  // step under way is finished, so the budget may go below zero) and is
  // true once the pairing has ended. How the work was divided does not
  // change the pairs.
  void Begin();
  bool Work(int64_t &budget);
  // Once ended: what Assign would have answered.
  bool Succeeded() const { return stage == Stage::SUCCEEDED; }

 private:
  class Pairing;
  enum class Stage { IDLE, COSTS, LINES, PAIRS, SUCCEEDED, FAILED };

  // Costs as unsigned numbers of the same order, subject by subject, then
  // the same destination by destination. They are written in square tiles
  // of this side, row of tiles by row of tiles, so that the destinations'
  // rows are written near where they were written last and a share of the
  // work touches only so many pages of a fresh buffer.
  static constexpr size_t COST_TILE = 64;
  // Writes the tile of that number; returns the work it took.
  size_t Write_Cost_Tile(size_t tile);

  // Partners are numbered in 16 bits where a row is sorted.
  static_assert(MOST_SUBJECTS <= 65536);

  std::vector<Travel_minimisable_subject *> subjects;
  std::vector<const Vec2<float> *> destinations;
  // Where the destinations were at Begin, side by side.
  std::vector<Vec2<float>> destinationPoints;
  Stage stage = Stage::IDLE;
  std::unique_ptr<uint32_t[]> costs;
  // Beside each row of costs, room for its partners' numbers once it is
  // sorted; as many entries as there are costs.
  std::unique_ptr<uint16_t[]> partners;
  size_t costsSize = 0;
  // Their pages are not mapped yet.
  bool freshCosts = false;
  std::unique_ptr<Pairing> pairing;
  // Cost tiles written, lines placed, or pairs made so far.
  size_t done = 0;
};
