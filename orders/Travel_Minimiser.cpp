#include "orders/Travel_Minimiser.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

// A partner this dear, or a cost that is not a number, is no partner.
constexpr float NO_COST = std::numeric_limits<float>::max();

// The cost as an unsigned number of the same order: positive floats keep
// their bit order once the sign bit is set, and negative ones reverse it.
// Both zeros are one cost, and a cost that is no cost is dearer than all.
uint32_t Ordered_Cost(const float cost) {
  if (!(cost < NO_COST)) {
    return std::numeric_limits<uint32_t>::max();
  }
  const uint32_t bits = std::bit_cast<uint32_t>(cost == 0.0f ? 0.0f : cost);
  return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

const uint32_t NO_PARTNER = Ordered_Cost(NO_COST);
const uint32_t LEAST_COST = Ordered_Cost(std::numeric_limits<float>::lowest());

// A partner as its line orders it: the cost in the upper half and the
// partner's index in the lower, so that of equal costs the earlier comes
// first.
uint64_t Partner_Key(const uint32_t cost, const uint32_t partner) {
  return (static_cast<uint64_t>(cost) << 32) | partner;
}
uint32_t Cost_Of(const uint64_t key) { return static_cast<uint32_t>(key >> 32); }
uint32_t Partner_Of(const uint64_t key) { return static_cast<uint32_t>(key); }

// A line of a subject's destinations, or of a destination's subjects,
// cheapest first. Most lines are walked only a little way before their
// owner is settled, so a line holds a batch of its cheapest open partners
// at a time, each batch twice as long as the last, instead of being sorted
// whole.
struct Partner_Line {
  std::vector<uint64_t> batch;
  uint32_t next = 0;
  uint32_t batchLength = 8;
  // The open partner the line stands at; its cost is NO_PARTNER when none
  // of finite cost is left.
  uint64_t current = 0;
};

// The pairing of one Assign. Lines and the things they pair are numbered
// alike: subjects 0 to n - 1, destinations n to 2n - 1.
class Pairing {
 public:
  Pairing(const uint32_t *costs, size_t n) : costs(costs), n(n), lines(2 * n), settled(2 * n, 0), watchers(2 * n) {}

  // Places every line at its cheapest partner.
  void Start() {
    heap.resize(2 * n);
    place.resize(2 * n);
    for (size_t line = 0; line < 2 * n; ++line) {
      place[line] = static_cast<uint32_t>(line);
      heap[line] = static_cast<uint32_t>(line);
      Advance(line);
    }
    for (size_t i = heap.size() / 2; i-- > 0;) {
      Sift_Down(i);
    }
  }

  // The next pair: the line whose cheapest open partner is dearest, of
  // equals the first line, with that partner. False when some line has no
  // partner it can pay for.
  bool Next_Pair(size_t &subject, size_t &destination) {
    // Settled lines are left in the heap until they come to its top.
    while (!heap.empty() && settled[heap.front()] != 0) {
      Pop();
    }
    if (heap.empty()) {
      return false;
    }
    const size_t line = heap.front();
    const uint32_t cost = Cost_Of(lines[line].current);
    if (cost >= NO_PARTNER || cost <= LEAST_COST) {
      return false;
    }
    const size_t partner = Partner_Of(lines[line].current);
    subject = line < n ? line : partner;
    destination = line < n ? partner : line - n;
    return true;
  }

  // Settles the pair and moves the lines that stood at either on.
  void Settle(const size_t subject, const size_t destination) {
    settled[subject] = 1;
    settled[n + destination] = 1;
    for (const size_t item : {subject, n + destination}) {
      for (const uint32_t line : watchers[item]) {
        if (settled[line] == 0) {
          Advance(line);
          Sift_Up(place[line]);
        }
      }
      watchers[item].clear();
      watchers[item].shrink_to_fit();
    }
  }

 private:
  // The number of the first partner of a line's partners.
  size_t Partner_Base(const size_t line) const { return line < n ? n : 0; }

  // Of two lines, the one to settle first: the dearer, of equals the
  // first.
  bool Before(const uint32_t a, const uint32_t b) const {
    const uint32_t costA = Cost_Of(lines[a].current);
    const uint32_t costB = Cost_Of(lines[b].current);
    return costA != costB ? costA > costB : a < b;
  }

  void Swap(const size_t i, const size_t j) {
    std::swap(heap[i], heap[j]);
    place[heap[i]] = static_cast<uint32_t>(i);
    place[heap[j]] = static_cast<uint32_t>(j);
  }

  // A line's cost only grows, so a changed line only rises.
  void Sift_Up(size_t i) {
    while (i > 0 && Before(heap[i], heap[(i - 1) / 2])) {
      Swap(i, (i - 1) / 2);
      i = (i - 1) / 2;
    }
  }

  void Sift_Down(size_t i) {
    for (;;) {
      size_t first = i;
      for (const size_t child : {2 * i + 1, 2 * i + 2}) {
        if (child < heap.size() && Before(heap[child], heap[first])) {
          first = child;
        }
      }
      if (first == i) {
        return;
      }
      Swap(i, first);
      i = first;
    }
  }

  void Pop() {
    Swap(0, heap.size() - 1);
    heap.pop_back();
    if (!heap.empty()) {
      Sift_Down(0);
    }
  }

  // Moves the line to its cheapest open partner and tells that partner it
  // is watched.
  void Advance(const size_t line) {
    Partner_Line &walk = lines[line];
    const size_t base = Partner_Base(line);
    for (;;) {
      while (walk.next < walk.batch.size() && settled[base + Partner_Of(walk.batch[walk.next])] != 0) {
        ++walk.next;
      }
      if (walk.next < walk.batch.size()) {
        break;
      }
      if (!Refill(line)) {
        walk.current = Partner_Key(NO_PARTNER, 0);
        return;
      }
    }
    walk.current = walk.batch[walk.next];
    watchers[base + Partner_Of(walk.current)].push_back(static_cast<uint32_t>(line));
  }

  // The next batch of the line's cheapest open partners. Every partner of
  // the batch before is settled, so the open ones are all dearer than it.
  bool Refill(const size_t line) {
    Partner_Line &walk = lines[line];
    const uint32_t *const row = costs + line * n;
    const size_t base = Partner_Base(line);
    const size_t length = walk.batchLength;
    walk.batch.clear();
    walk.next = 0;
    walk.batchLength = static_cast<uint32_t>(std::min<size_t>(2 * length, n));
    // A short batch is kept sorted as the row goes by; most keys are dearer
    // than its last and pass at one comparison.
    if (length <= 32) {
      for (size_t partner = 0; partner < n; ++partner) {
        if (settled[base + partner] != 0) {
          continue;
        }
        const uint64_t key = Partner_Key(row[partner], static_cast<uint32_t>(partner));
        if (walk.batch.size() == length) {
          if (key >= walk.batch.back()) {
            continue;
          }
          walk.batch.pop_back();
        }
        walk.batch.insert(std::upper_bound(walk.batch.begin(), walk.batch.end(), key), key);
      }
      return !walk.batch.empty();
    }
    // The open partners are gathered aside, so that no line keeps room for
    // a whole row: two thousand such lines would hold megabytes each Assign.
    open.clear();
    for (size_t partner = 0; partner < n; ++partner) {
      if (settled[base + partner] == 0) {
        open.push_back(Partner_Key(row[partner], static_cast<uint32_t>(partner)));
      }
    }
    const auto end = open.begin() + static_cast<std::ptrdiff_t>(std::min(length, open.size()));
    std::nth_element(open.begin(), end, open.end());
    walk.batch.assign(open.begin(), end);
    std::sort(walk.batch.begin(), walk.batch.end());
    return !walk.batch.empty();
  }

  // Row by row: each subject's costs to the destinations, then each
  // destination's costs from the subjects.
  const uint32_t *costs;
  size_t n;
  std::vector<Partner_Line> lines;
  std::vector<uint8_t> settled;
  // The lines standing at each subject or destination.
  std::vector<std::vector<uint32_t>> watchers;
  // The unsettled lines, the one to settle next on top, and where each
  // line stands in it.
  std::vector<uint32_t> heap;
  std::vector<uint32_t> place;
  // The open partners of the line being refilled.
  std::vector<uint64_t> open;
};

}  // namespace

Travel_Minimiser::Cost_Matrix Travel_Minimiser::Costs() const {
  const size_t n = subjects.size();
  Cost_Matrix costs(new uint32_t[2 * n * n]);
  uint32_t *const bySubject = costs.get();
  uint32_t *const byDestination = costs.get() + n * n;
  // In tiles, so that the destinations' rows are written near where they
  // were written last.
  constexpr size_t TILE = 64;
  for (size_t i0 = 0; i0 < n; i0 += TILE) {
    for (size_t j0 = 0; j0 < n; j0 += TILE) {
      for (size_t i = i0; i < std::min(n, i0 + TILE); ++i) {
        for (size_t j = j0; j < std::min(n, j0 + TILE); ++j) {
          const uint32_t cost = Ordered_Cost(subjects[i]->Cost(*destinations[j]));
          bySubject[i * n + j] = cost;
          byDestination[j * n + i] = cost;
        }
      }
    }
  }
  return costs;
}

bool Travel_Minimiser::Assign() {
  const size_t n = subjects.size();
  if (destinations.size() != n || n > MOST_SUBJECTS) {
    return false;
  }
  for (Travel_minimisable_subject *const subject : subjects) {
    subject->assigned = false;
  }
  const Cost_Matrix costs = Costs();
  Pairing pairing(costs.get(), n);
  pairing.Start();
  for (size_t step = 0; step < n; ++step) {
    size_t subject = 0;
    size_t destination = 0;
    if (!pairing.Next_Pair(subject, destination)) {
      return false;
    }
    subjects[subject]->Assign(*destinations[destination]);
    subjects[subject]->assigned = true;
    pairing.Settle(subject, destination);
  }
  return true;
}
