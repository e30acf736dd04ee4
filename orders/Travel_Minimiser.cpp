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

// Sorts keys of a cost in the upper half and an index in the lower one by
// cost, keeping the order of equal costs: a group of a thousand sorts two
// thousand lines of a thousand keys, where a radix sort's passes beat
// comparisons. A byte that every key shares needs no pass.
void Sort_By_Cost(std::vector<uint64_t> &keys, std::vector<uint64_t> &scratch) {
  constexpr int BYTES = 4;
  uint32_t counts[BYTES][256] = {};
  for (const uint64_t key : keys) {
    for (int byte = 0; byte < BYTES; ++byte) {
      ++counts[byte][(key >> (32 + 8 * byte)) & 0xFFu];
    }
  }
  scratch.resize(keys.size());
  for (int byte = 0; byte < BYTES; ++byte) {
    uint32_t *const bucketStart = counts[byte];
    if (std::find(bucketStart, bucketStart + 256, static_cast<uint32_t>(keys.size())) != bucketStart + 256) {
      continue;
    }
    uint32_t start = 0;
    for (int bucket = 0; bucket < 256; ++bucket) {
      const uint32_t inBucket = bucketStart[bucket];
      bucketStart[bucket] = start;
      start += inBucket;
    }
    for (const uint64_t key : keys) {
      scratch[bucketStart[(key >> (32 + 8 * byte)) & 0xFFu]++] = key;
    }
    keys.swap(scratch);
  }
}

// One line's walk through its partners: every partner before the cursor is
// settled already, so each line is walked once over the whole pairing
// instead of searched again at every step.
// The partner at the cursor and its cost are kept beside it, so that a
// step reads the lines themselves only where a partner was settled.
struct Line_Cursor {
  uint32_t next = 0;
  uint32_t partner = 0;
  // NO_PARTNER once no partner of finite cost is left.
  uint32_t cost = 0;
};

}  // namespace

Travel_Minimiser::Cost_Matrix Travel_Minimiser::Costs() const {
  const size_t n = subjects.size();
  Cost_Matrix costs(new uint32_t[n * n]);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      costs[i * n + j] = Ordered_Cost(subjects[i]->Cost(*destinations[j]));
    }
  }
  return costs;
}

Travel_Minimiser::Partner_Lines Travel_Minimiser::Order_Lines(const uint32_t *const costs) const {
  const size_t n = subjects.size();
  Partner_Lines lines(new uint16_t[2 * n * n]);
  // The destinations' lines a band at a time, so that the costs are read
  // along the matrix's rows: read down its columns, a large group would
  // miss the cache at every cost.
  constexpr size_t BAND = 16;
  std::vector<std::vector<uint64_t>> keys(BAND);
  std::vector<uint64_t> scratch;
  const auto Write_Line = [&](const size_t line, std::vector<uint64_t> &lineKeys) {
    Sort_By_Cost(lineKeys, scratch);
    for (size_t k = 0; k < n; ++k) {
      lines[line * n + k] = static_cast<uint16_t>(lineKeys[k]);
    }
    lineKeys.clear();
  };
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      keys[0].push_back((static_cast<uint64_t>(costs[i * n + j]) << 32) | j);
    }
    Write_Line(i, keys[0]);
  }
  for (size_t j0 = 0; j0 < n; j0 += BAND) {
    const size_t j1 = std::min(n, j0 + BAND);
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = j0; j < j1; ++j) {
        keys[j - j0].push_back((static_cast<uint64_t>(costs[i * n + j]) << 32) | i);
      }
    }
    for (size_t j = j0; j < j1; ++j) {
      Write_Line(n + j, keys[j - j0]);
    }
  }
  return lines;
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
  const Partner_Lines lines = Order_Lines(costs.get());
  std::vector<Line_Cursor> cursors(2 * n);
  for (size_t line = 0; line < 2 * n; ++line) {
    const uint32_t first = lines[line * n];
    cursors[line].partner = first;
    cursors[line].cost = line < n ? costs[line * n + first] : costs[first * n + (line - n)];
  }
  std::vector<bool> assigned(n, false);
  std::vector<bool> taken(n, false);
  for (size_t step = 0; step < n; ++step) {
    // The dearest cheapest partner; only a strictly dearer one displaces
    // it, so equals keep the first line met.
    uint32_t best = Ordered_Cost(std::numeric_limits<float>::lowest());
    bool chosen = false;
    size_t subject = 0;
    size_t destination = 0;
    for (size_t line = 0; line < 2 * n; ++line) {
      const bool ofSubject = line < n;
      const size_t self = ofSubject ? line : line - n;
      if ((ofSubject ? assigned : taken)[self]) {
        continue;
      }
      const std::vector<bool> &settled = ofSubject ? taken : assigned;
      Line_Cursor &cursor = cursors[line];
      if (cursor.cost != NO_PARTNER && settled[cursor.partner]) {
        const uint16_t *const partners = &lines[line * n];
        while (cursor.next < n && settled[partners[cursor.next]]) {
          ++cursor.next;
        }
        cursor.partner = cursor.next < n ? partners[cursor.next] : 0;
        cursor.cost = cursor.next == n ? NO_PARTNER
                      : ofSubject      ? costs[self * n + cursor.partner]
                                       : costs[cursor.partner * n + self];
      }
      // A subject, or a destination, that nothing is left to pair with at
      // a finite cost would otherwise go to nobody.
      if (cursor.cost >= NO_PARTNER) {
        return false;
      }
      if (cursor.cost > best) {
        best = cursor.cost;
        subject = ofSubject ? self : cursor.partner;
        destination = ofSubject ? cursor.partner : self;
        chosen = true;
      }
    }
    if (!chosen) {
      return false;
    }
    subjects[subject]->Assign(*destinations[destination]);
    subjects[subject]->assigned = true;
    assigned[subject] = true;
    taken[destination] = true;
  }
  return true;
}
