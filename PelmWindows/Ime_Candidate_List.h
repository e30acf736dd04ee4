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
  // Numbered by the keys that choose them (1 to 9, then 0, from each
  // page's start) rather than by their place modulo the page size.
  bool keyLabels = false;
  // The input method's own labels, per place on its page (none: empty);
  // rows it labels are numbered so in every language.
  std::vector<std::wstring> labels;
};
