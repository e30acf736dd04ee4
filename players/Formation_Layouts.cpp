#include "players/Formation_Layouts.h"

#include <algorithm>
#include <cmath>

namespace {

// The ring arithmetic's own constants, kept at the precision the ring counts
// were always computed with.
constexpr float FULL_TURN = 6.2831855f;
constexpr float ONE_OVER_FULL_TURN = 0.15915494f;
// The outer radius the orb first tries.
constexpr float FIRST_ORB_RADIUS = 12.0f;

// A rank of k slots, left to right, symmetric about x = 0 whatever k is.
void Append_Rank(std::vector<Formation_Slot> &slots, const int32_t k, const float y, const float spacing,
                 const int32_t flag) {
  const float shift = static_cast<float>(k - 1) * spacing * 0.5f;
  for (int32_t i = 0; i < k; ++i) {
    slots.push_back({spacing * static_cast<float>(i) - shift, y, flag});
  }
}

// Ranks of `width` (the last one shorter) from y = 0 backwards; only the
// first rank is the front rank.
void Append_Ranks(std::vector<Formation_Slot> &slots, const int32_t n, const int32_t width, const float spacing,
                  const float gap) {
  float y = 0.0f;
  int32_t flag = 1;
  for (int32_t left = n; left > 0;) {
    const int32_t k = std::min(width, left);
    Append_Rank(slots, k, y, spacing, flag);
    left -= k;
    flag = 0;
    y -= gap;
  }
}

// A ring of c slots at radius r, the first straight ahead, shifted back by
// the attempt's first radius.
void Append_Ring(std::vector<Formation_Slot> &slots, const int32_t c, const float r, const float firstRadius,
                 const int32_t flag) {
  for (int32_t i = 0; i < c; ++i) {
    const float angle = static_cast<float>(c - i) / static_cast<float>(c) * FULL_TURN;
    slots.push_back({r * std::sin(angle), r * std::cos(angle) - firstRadius, flag});
  }
}

// The radius at which m members stand at the spacing on one circle.
float Radius_For(const int32_t m, const float spacing) { return spacing * static_cast<float>(m) * ONE_OVER_FULL_TURN; }

// How many slots a ring of radius r holds, at most m. The count is truncated
// from single precision and may fall one short of what the radius was made
// for; the comparison keeps a huge or undefined count from being converted.
int32_t Ring_Count(const float r, const float spacing, const int32_t m) {
  const float count = r * FULL_TURN * (1.0f / spacing);
  if (!(count < static_cast<float>(m))) {
    return m;
  }
  return count > 0.0f ? static_cast<int32_t>(count) : 0;
}

// One attempt at outer radius R; false when some member found no ring. The
// rings are appended to `slots` when given; without them the attempt only
// counts, so that failed attempts cost no trigonometry.
bool Try_Rings(std::vector<Formation_Slot> *const slots, const int32_t n, const float spacing, const float gap,
               const float outerRadius) {
  float r = outerRadius;
  int32_t m = n;
  int32_t flag = 1;
  float firstRadius = 0.0f;
  bool first = true;
  while (r >= 0.0f) {
    r = std::min(r, Radius_For(m, spacing));
    if (first) {
      firstRadius = r;
      first = false;
    }
    const int32_t c = Ring_Count(r, spacing, m);
    if (slots != nullptr) {
      Append_Ring(*slots, c, r, firstRadius, flag);
    }
    if (c >= m) {
      return true;
    }
    // Rings only shrink from here, so an empty one is followed by empty ones.
    if (c == 0) {
      return false;
    }
    m -= c;
    r -= gap;
    flag = 0;
  }
  return false;
}

}  // namespace

void Layout_Ranks_Of_Twelve(std::vector<Formation_Slot> &slots, const int32_t n, const float spacing,
                            const float gap) {
  slots.clear();
  if (n <= 0) {
    return;
  }
  const int32_t ranks = std::max((n + 11) / 12, 2);
  Append_Ranks(slots, n, (ranks + n - 1) / ranks, spacing, gap);
}

void Layout_Column(std::vector<Formation_Slot> &slots, const int32_t n, const float spacing, const float gap) {
  slots.clear();
  if (n <= 0) {
    return;
  }
  const int32_t d = std::max(n / 10, 2);
  const int32_t e = (n + 1) / d;
  Append_Ranks(slots, n, (e + n - 1) / e, spacing, gap);
}

void Layout_Wedge(std::vector<Formation_Slot> &slots, const int32_t n, const float spacing, const float gap) {
  slots.clear();
  int32_t left = n;
  for (int32_t i = 1; left > 0; ++i) {
    const int32_t k = std::min(i, left);
    left -= k;
    const int32_t flag = left >= i ? 1 : 0;
    const size_t start = slots.size();
    Append_Rank(slots, k, -static_cast<float>(i - 1) * gap, spacing, 0);
    // The rank's edges carry the flag, the point its one slot.
    slots[start].frontRank = flag;
    slots.back().frontRank = flag;
  }
}

void Layout_Rings(std::vector<Formation_Slot> &slots, const int32_t n, const float spacing, const float gap) {
  slots.clear();
  if (n <= 0) {
    return;
  }
  const bool spaced = spacing > 0.0f && std::isfinite(spacing);
  if (spaced) {
    // Once R has reached the radius of one ring holding everybody, every
    // further attempt makes the same rings, so the attempts stop there; the
    // count bound also stops a spacing too small to move R.
    const float fullRadius = Radius_For(n, spacing);
    float outerRadius = FIRST_ORB_RADIUS;
    for (int32_t attempt = 0; attempt <= n; ++attempt) {
      if (Try_Rings(nullptr, n, spacing, gap, outerRadius)) {
        Try_Rings(&slots, n, spacing, gap, outerRadius);
        return;
      }
      if (outerRadius >= fullRadius) {
        break;
      }
      outerRadius += spacing;
    }
  }
  // No attempt placed everybody: rounding left a member or two on no ring,
  // or the spacing is no distance at all. Every member then stands on one
  // ring at the spacing, as the outer ring was meant to hold them.
  const float r = spaced ? Radius_For(n, spacing) : 0.0f;
  Append_Ring(slots, n, r, r, 1);
}
