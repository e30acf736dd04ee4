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

// A cost asks the subject and is written twice: it takes about as long as
// four partners looked at.
constexpr size_t COST_WORK = 4;
// The first write to a page of a fresh buffer waits for the system to map
// it, which takes about as long as two thousand partners looked at.
constexpr size_t FRESH_PAGE_WORK = 2000;
constexpr size_t COSTS_PER_PAGE = 4096 / sizeof(uint32_t);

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

// The costs of the last pairing, kept for the next: a fresh buffer of a
// large group's costs is megabytes of pages the system must first map, which
// took longer than writing the costs themselves. Only buffers up to this many
// costs are kept, two thousand subjects' worth.
constexpr size_t MOST_KEPT_COSTS = 2 * 2000 * 2000;

struct Spare_Costs {
  std::unique_ptr<uint32_t[]> buffer;
  size_t size = 0;
};
thread_local Spare_Costs spareCosts;

}  // namespace

// The pairing of one Assign. Lines and the things they pair are numbered
// alike: subjects 0 to n - 1, destinations n to 2n - 1.
class Travel_Minimiser::Pairing {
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

 public:
  Pairing(const uint32_t *costs, size_t n)
      : costs(costs), n(n), lines(2 * n), settled(2 * n, 0), watchers(2 * n), heap(2 * n), place(2 * n) {}

  // Places the line at its cheapest partner; every line is placed, in
  // order, before the first pair.
  void Place_Line(const size_t line) {
    place[line] = static_cast<uint32_t>(line);
    heap[line] = static_cast<uint32_t>(line);
    Advance(line);
  }

  void Order_Lines() {
    for (size_t i = heap.size() / 2; i-- > 0;) {
      Sift_Down(i);
    }
    work += static_cast<int64_t>(heap.size());
  }

  // Partners looked at and lines moved so far.
  int64_t Work_Done() const { return work; }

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
      work += static_cast<int64_t>(watchers[item].size());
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
        ++work;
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
    work += static_cast<int64_t>(n);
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
  int64_t work = 0;
};

Travel_Minimiser::Travel_Minimiser() = default;
Travel_Minimiser::~Travel_Minimiser() = default;

size_t Travel_Minimiser::Write_Cost_Tile(const size_t tile) {
  const size_t n = subjects.size();
  const size_t tilesPerRow = (n + COST_TILE - 1) / COST_TILE;
  const size_t i0 = tile / tilesPerRow * COST_TILE;
  const size_t j0 = tile % tilesPerRow * COST_TILE;
  const size_t iEnd = std::min(n, i0 + COST_TILE);
  const size_t jEnd = std::min(n, j0 + COST_TILE);
  uint32_t *const bySubject = costs.get();
  uint32_t *const byDestination = costs.get() + n * n;
  for (size_t i = i0; i < iEnd; ++i) {
    for (size_t j = j0; j < jEnd; ++j) {
      const uint32_t cost = Ordered_Cost(subjects[i]->Cost(*destinations[j]));
      bySubject[i * n + j] = cost;
      byDestination[j * n + i] = cost;
    }
  }
  // The first tile of a row of tiles is the first to write its subjects'
  // rows, and those of the first row of tiles its destinations' rows.
  size_t firstWritten = 0;
  if (freshCosts) {
    firstWritten += j0 == 0 ? (iEnd - i0) * n : 0;
    firstWritten += i0 == 0 ? (jEnd - j0) * n : 0;
  }
  return COST_WORK * (iEnd - i0) * (jEnd - j0) + FRESH_PAGE_WORK * firstWritten / COSTS_PER_PAGE;
}

void Travel_Minimiser::Begin() {
  pairing.reset();
  costs.reset();
  costsSize = 0;
  done = 0;
  const size_t n = subjects.size();
  if (destinations.size() != n || n > MOST_SUBJECTS) {
    stage = Stage::FAILED;
    return;
  }
  for (Travel_minimisable_subject *const subject : subjects) {
    subject->assigned = false;
  }
  if (spareCosts.size >= 2 * n * n) {
    costs = std::move(spareCosts.buffer);
    costsSize = spareCosts.size;
    spareCosts.size = 0;
    freshCosts = false;
  } else {
    costs.reset(new uint32_t[2 * n * n]);
    costsSize = 2 * n * n;
    freshCosts = true;
  }
  stage = Stage::COSTS;
}

bool Travel_Minimiser::Work(int64_t &budget) {
  const size_t n = subjects.size();
  const size_t tilesPerRow = (n + COST_TILE - 1) / COST_TILE;
  while (budget > 0 && stage == Stage::COSTS) {
    if (done < tilesPerRow * tilesPerRow) {
      budget -= static_cast<int64_t>(Write_Cost_Tile(done++));
    } else {
      pairing = std::make_unique<Pairing>(costs.get(), n);
      stage = Stage::LINES;
      done = 0;
    }
  }
  while (budget > 0 && stage == Stage::LINES) {
    const int64_t before = pairing->Work_Done();
    if (done < 2 * n) {
      pairing->Place_Line(done++);
    } else {
      pairing->Order_Lines();
      stage = Stage::PAIRS;
      done = 0;
    }
    budget -= std::max<int64_t>(1, pairing->Work_Done() - before);
  }
  while (budget > 0 && stage == Stage::PAIRS) {
    if (done == n) {
      stage = Stage::SUCCEEDED;
      break;
    }
    const int64_t before = pairing->Work_Done();
    size_t subject = 0;
    size_t destination = 0;
    if (!pairing->Next_Pair(subject, destination)) {
      stage = Stage::FAILED;
      break;
    }
    subjects[subject]->Assign(*destinations[destination]);
    subjects[subject]->assigned = true;
    pairing->Settle(subject, destination);
    ++done;
    budget -= std::max<int64_t>(1, pairing->Work_Done() - before);
  }
  if (stage == Stage::PAIRS && done == n) {
    stage = Stage::SUCCEEDED;
  }
  // Without a Begin there is nothing to work on, which has ended too.
  const bool ended = stage != Stage::COSTS && stage != Stage::LINES && stage != Stage::PAIRS;
  if (ended) {
    // A plan does not hold its megabytes of costs past its pairs.
    pairing.reset();
    if (costs != nullptr && costsSize <= MOST_KEPT_COSTS && costsSize > spareCosts.size) {
      spareCosts.buffer = std::move(costs);
      spareCosts.size = costsSize;
    }
    costs.reset();
    costsSize = 0;
  }
  return ended;
}

bool Travel_Minimiser::Assign() {
  Begin();
  int64_t budget = std::numeric_limits<int64_t>::max();
  while (!Work(budget)) {
  }
  return Succeeded();
}
