#pragma once

#include <cstdint>
#include <vector>

// One place in a formation's layout, in the formation's own frame: x runs to
// the formation's right, y along its facing (0 for the front rank, negative
// behind it). A member keeps these three values as its local position.
struct Formation_Slot {
  float x = 0.0f;
  float y = 0.0f;
  int32_t frontRank = 0;  // 0 or 1
};

// The four layout generators. Each first empties `slots`, then appends one
// slot per member, n of them (none for n <= 0). `spacing` is the sideways
// distance between neighbours, `gap` the distance between ranks or rings.
// All arithmetic is single precision on purpose: server and client, and old
// saves, must agree on the ring counts of the orb.

// The line: ranks of at most twelve, never fewer than two ranks.
void Layout_Ranks_Of_Twelve(std::vector<Formation_Slot> &slots, int32_t n, float spacing, float gap);
// The column: narrow ranks, about a tenth of the members deep.
void Layout_Column(std::vector<Formation_Slot> &slots, int32_t n, float spacing, float gap);
// The wedge: ranks of 1, 2, 3 ... behind a point.
void Layout_Wedge(std::vector<Formation_Slot> &slots, int32_t n, float spacing, float gap);
// The orb: concentric rings, the outermost one the front rank, shifted back
// so that its front stands at y = 0.
void Layout_Rings(std::vector<Formation_Slot> &slots, int32_t n, float spacing, float gap);
