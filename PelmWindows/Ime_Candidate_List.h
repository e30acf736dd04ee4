#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The candidates an input method offers for the text being composed, as
// the platform reports them (already in UTF-16 terms).
struct Ime_Candidate_List {
  std::vector<std::wstring> candidates;
  // Index of the candidate the input method has chosen so far.
  uint32_t selection = 0;
  // Candidates per page; 0 lets the list pick its own.
  uint32_t pageSize = 0;
};
