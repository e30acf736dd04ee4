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
  const uint32_t bits = std::bit_cast<uint32_t>(cost == 0.0f ? 0.0f : cost);
  const uint32_t ordered = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
  return cost < NO_COST ? ordered : std::numeric_limits<uint32_t>::max();
}

// A cost asks the subject, is written twice and offered to both its lines:
// it takes about as long as six partners looked at.
constexpr size_t COST_WORK = 6;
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
  std::unique_ptr<uint16_t[]> partners;
  size_t size = 0;
};
thread_local Spare_Costs spareCosts;

// A line's first partners: most lines are settled before they walk past
// these.
constexpr uint32_t FIRST_PARTNERS = 8;
// Sorting a row puts each key through about this many passes.
constexpr size_t SORT_WORK = 4;
// Rows of fewer open partners are sorted by comparison: a radix sort's
// counts would cost more than the keys.
constexpr size_t RADIX_SORT_FROM = 128;

constexpr uint32_t NO_LINE = std::numeric_limits<uint32_t>::max();

// Sorts keys of distinct partners by cost, then partner, given in the order
// of their partners; the other buffer, as long, takes the passes. Returns
// whichever of the two holds the result.
uint64_t *Sort_Keys(uint64_t *keys, uint64_t *other, const size_t count) {
  if (count < RADIX_SORT_FROM) {
    std::sort(keys, keys + count);
    return keys;
  }
  // Least significant byte of the cost first; each pass keeps the order of
  // equal bytes, so equal costs stay in their partners' order.
  uint32_t counts[4][256] = {};
  for (size_t k = 0; k < count; ++k) {
    const uint32_t cost = Cost_Of(keys[k]);
    for (size_t digit = 0; digit < 4; ++digit) {
      ++counts[digit][(cost >> (8 * digit)) & 0xFFu];
    }
  }
  for (size_t digit = 0; digit < 4; ++digit) {
    const uint32_t shift = 32 + 8 * static_cast<uint32_t>(digit);
    uint32_t *const slots = counts[digit];
    // A byte all keys share moves nothing.
    if (slots[(keys[0] >> shift) & 0xFFu] == count) {
      continue;
    }
    uint32_t sum = 0;
    for (size_t byte = 0; byte < 256; ++byte) {
      const uint32_t here = slots[byte];
      slots[byte] = sum;
      sum += here;
    }
    for (size_t k = 0; k < count; ++k) {
      other[slots[(keys[k] >> shift) & 0xFFu]++] = keys[k];
    }
    std::swap(keys, other);
  }
  return keys;
}

}  // namespace

// The pairing of one Assign. Lines and the things they pair are numbered
// alike: subjects 0 to n - 1, destinations n to 2n - 1.
class Travel_Minimiser::Pairing {
  // How far a line has got down its partners, cheapest first. Most lines
  // are settled among their first few partners, which are picked as the
  // costs are written; a line that walks past them walks far, as in a large
  // group sent to one point, and its open partners are then sorted once,
  // the costs in place of its row and the partners' numbers beside it.
  enum class Walk : uint8_t { FIRST, SORTED };
  struct Partner_Line {
    uint32_t next = 0;
    uint32_t end = 0;
    Walk walk = Walk::FIRST;
    // The open partner the line stands at; its cost is NO_PARTNER when none
    // of finite cost is left.
    uint64_t current = 0;
  };

 public:
  // Both buffers hold a row of n entries for each line; the rows of costs
  // are sorted in place as their lines walk far.
  Pairing(uint32_t *costs, uint16_t *partners, size_t n)
      : costs(costs),
        partners(partners),
        n(n),
        lines(2 * n),
        first(2 * n * FIRST_PARTNERS),
        settled(2 * n, 0),
        watchers(2 * n, NO_LINE),
        nextWatcher(2 * n, NO_LINE),
        heap(2 * n),
        place(2 * n),
        keys(n),
        keysOther(n) {}

  // Offers the line the costs of these partners, the next in its row, while
  // no pair is made: the cheapest few are kept, in order. Once there are a
  // few, a partner takes a place only by costing less than the dearest
  // kept, as an equal cost comes later; most do not, and a run of them
  // passes at a few comparisons.
  void Offer_First_Partners(const size_t line, const uint32_t *const offered, const size_t firstPartner,
                            const size_t count) {
    uint64_t *const kept = first.data() + line * FIRST_PARTNERS;
    uint32_t &have = lines[line].end;
    const auto Keep = [&](const size_t k) {
      const uint64_t key = Partner_Key(offered[k], static_cast<uint32_t>(firstPartner + k));
      if (have == FIRST_PARTNERS) {
        --have;
      }
      uint32_t at = have++;
      for (; at > 0 && kept[at - 1] > key; --at) {
        kept[at] = kept[at - 1];
      }
      kept[at] = key;
    };
    size_t k = 0;
    for (; k < count && have < FIRST_PARTNERS; ++k) {
      Keep(k);
    }
    constexpr size_t RUN = 16;
    while (k < count) {
      const uint32_t dearest = Cost_Of(kept[FIRST_PARTNERS - 1]);
      const size_t runEnd = std::min(count, k + RUN);
      uint32_t cheaper = 0;
      if (runEnd - k == RUN) {
        // A whole run is looked at side by side.
        for (size_t r = 0; r < RUN; ++r) {
          cheaper += offered[k + r] < dearest ? 1u : 0u;
        }
      } else {
        for (size_t r = k; r < runEnd; ++r) {
          cheaper += offered[r] < dearest ? 1u : 0u;
        }
      }
      for (; cheaper != 0 && k < runEnd; ++k) {
        if (offered[k] < Cost_Of(kept[FIRST_PARTNERS - 1])) {
          Keep(k);
        }
      }
      k = runEnd;
    }
  }

  // Places the line at its cheapest partner; every line is placed, in
  // order, once its costs are offered and before the first pair.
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
      uint32_t line = watchers[item];
      watchers[item] = NO_LINE;
      while (line != NO_LINE) {
        // Moving on links the line to its next partner's watchers.
        const uint32_t after = nextWatcher[line];
        if (after != NO_LINE) {
          Prefetch_Walk(after);
        }
        ++work;
        if (settled[line] == 0) {
          Advance(line);
          Sift_Up(place[line]);
        }
        line = after;
      }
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

  // Sorted rows lie far apart: the next line to move has where it stands
  // fetched while this one moves.
  void Prefetch_Walk(const size_t line) const {
    const Partner_Line &walk = lines[line];
    if (walk.walk == Walk::SORTED) {
      __builtin_prefetch(partners + line * n + walk.next);
      __builtin_prefetch(costs + line * n + walk.next);
    }
  }

  // The key of the line's partner at that place of its walk.
  uint64_t Key_At(const size_t line, const uint32_t index) const {
    if (lines[line].walk == Walk::FIRST) {
      return first[line * FIRST_PARTNERS + index];
    }
    return Partner_Key(costs[line * n + index], partners[line * n + index]);
  }

  // Moves the line to its cheapest open partner and tells that partner it
  // is watched.
  void Advance(const size_t line) {
    Partner_Line &walk = lines[line];
    const size_t base = Partner_Base(line);
    for (;;) {
      if (walk.walk == Walk::SORTED) {
        // Passing a settled partner needs its number, not its cost.
        const uint16_t *const numbers = partners + line * n;
        while (walk.next < walk.end && settled[base + numbers[walk.next]] != 0) {
          ++walk.next;
          ++work;
        }
      } else {
        const uint64_t *const kept = first.data() + line * FIRST_PARTNERS;
        while (walk.next < walk.end && settled[base + Partner_Of(kept[walk.next])] != 0) {
          ++walk.next;
          ++work;
        }
      }
      if (walk.next < walk.end) {
        break;
      }
      if (!Walk_On(line)) {
        walk.current = Partner_Key(NO_PARTNER, 0);
        return;
      }
    }
    walk.current = Key_At(line, walk.next);
    const size_t item = base + Partner_Of(walk.current);
    nextWatcher[line] = watchers[item];
    watchers[item] = static_cast<uint32_t>(line);
  }

  // Sorts the line's open partners once it has walked past its first
  // few; false when no open partner is left. Every partner of the stretch
  // before is settled, so the open ones are all dearer than it.
  bool Walk_On(const size_t line) {
    Partner_Line &walk = lines[line];
    walk.next = 0;
    walk.end = 0;
    if (walk.walk == Walk::FIRST) {
      walk.walk = Walk::SORTED;
      Sort_Row(line);
    }
    // A sorted row held every partner open then.
    return walk.end != 0;
  }

  // Every open partner of the line, cheapest first, in place of its row.
  void Sort_Row(const size_t line) {
    uint32_t *const row = costs + line * n;
    uint16_t *const numbers = partners + line * n;
    const size_t base = Partner_Base(line);
    size_t count = 0;
    // Written whether open or not, and kept by counting: whether a partner
    // is settled follows no pattern a branch could learn.
    for (size_t partner = 0; partner < n; ++partner) {
      keys[count] = Partner_Key(row[partner], static_cast<uint32_t>(partner));
      count += settled[base + partner] == 0 ? 1 : 0;
    }
    const uint64_t *const sorted = Sort_Keys(keys.data(), keysOther.data(), count);
    for (size_t k = 0; k < count; ++k) {
      row[k] = Cost_Of(sorted[k]);
      numbers[k] = static_cast<uint16_t>(Partner_Of(sorted[k]));
    }
    lines[line].end = static_cast<uint32_t>(count);
    work += static_cast<int64_t>(n + SORT_WORK * count);
  }

  // Row by row: each subject's costs to the destinations, then each
  // destination's costs from the subjects.
  uint32_t *costs;
  uint16_t *partners;
  size_t n;
  std::vector<Partner_Line> lines;
  // Each line's first partners' keys.
  std::vector<uint64_t> first;
  std::vector<uint8_t> settled;
  // The lines standing at each subject or destination, linked through
  // nextWatcher, most recent first.
  std::vector<uint32_t> watchers;
  std::vector<uint32_t> nextWatcher;
  // The unsettled lines, the one to settle next on top, and where each
  // line stands in it.
  std::vector<uint32_t> heap;
  std::vector<uint32_t> place;
  // The open partners of the row being sorted, and room for its passes.
  std::vector<uint64_t> keys;
  std::vector<uint64_t> keysOther;
  int64_t work = 0;
};

void Travel_minimisable_subject::Costs(const std::span<const Vec2<float>> destinations, const std::span<float> costs) {
  for (size_t k = 0; k < destinations.size() && k < costs.size(); ++k) {
    costs[k] = Cost(destinations[k]);
  }
}

Travel_Minimiser::Travel_Minimiser() = default;
Travel_Minimiser::~Travel_Minimiser() = default;

size_t Travel_Minimiser::Write_Cost_Tile(const size_t tile) {
  const size_t n = subjects.size();
  const size_t tilesPerRow = (n + COST_TILE - 1) / COST_TILE;
  const size_t i0 = tile / tilesPerRow * COST_TILE;
  const size_t j0 = tile % tilesPerRow * COST_TILE;
  const size_t iEnd = std::min(n, i0 + COST_TILE);
  const size_t jEnd = std::min(n, j0 + COST_TILE);
  const size_t width = jEnd - j0;
  uint32_t *const bySubject = costs.get();
  uint32_t *const byDestination = costs.get() + n * n;
  const std::span<const Vec2<float>> points(destinationPoints.data() + j0, width);
  // The tile is turned in here, so that the destinations' rows are written
  // whole, not one cost at a time across the tile's rows.
  uint32_t turned[COST_TILE][COST_TILE];
  float row[COST_TILE];
  for (size_t i = i0; i < iEnd; ++i) {
    subjects[i]->Costs(points, std::span<float>(row, width));
    uint32_t *const out = bySubject + i * n + j0;
    for (size_t k = 0; k < width; ++k) {
      const uint32_t cost = Ordered_Cost(row[k]);
      out[k] = cost;
      turned[k][i - i0] = cost;
    }
  }
  for (size_t i = i0; i < iEnd; ++i) {
    pairing->Offer_First_Partners(i, bySubject + i * n + j0, j0, width);
  }
  for (size_t k = 0; k < width; ++k) {
    std::copy_n(turned[k], iEnd - i0, byDestination + (j0 + k) * n + i0);
    pairing->Offer_First_Partners(n + j0 + k, turned[k], i0, iEnd - i0);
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
  partners.reset();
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
  destinationPoints.clear();
  for (const Vec2<float> *const destination : destinations) {
    destinationPoints.push_back(*destination);
  }
  if (spareCosts.size >= 2 * n * n) {
    costs = std::move(spareCosts.buffer);
    partners = std::move(spareCosts.partners);
    costsSize = spareCosts.size;
    spareCosts.size = 0;
    freshCosts = false;
  } else {
    costs.reset(new uint32_t[2 * n * n]);
    partners.reset(new uint16_t[2 * n * n]);
    costsSize = 2 * n * n;
    freshCosts = true;
  }
  pairing = std::make_unique<Pairing>(costs.get(), partners.get(), n);
  stage = Stage::COSTS;
}

bool Travel_Minimiser::Work(int64_t &budget) {
  const size_t n = subjects.size();
  const size_t tilesPerRow = (n + COST_TILE - 1) / COST_TILE;
  while (budget > 0 && stage == Stage::COSTS) {
    if (done < tilesPerRow * tilesPerRow) {
      budget -= static_cast<int64_t>(Write_Cost_Tile(done++));
    } else {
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
      spareCosts.partners = std::move(partners);
      spareCosts.size = costsSize;
    }
    costs.reset();
    partners.reset();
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
