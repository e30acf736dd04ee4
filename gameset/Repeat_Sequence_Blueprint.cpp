/*
 * Reads a repeat action and runs it: the count is evaluated first, then the finder, and the passes
 * are handed to Run_Passes of the base. The constructor clears OK when no count can be read, since
 * Execute dereferences it unchecked.
 */
#include "gameset/Repeat_Sequence_Blueprint.h"

#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <cmath>
#include <limits>

Repeat_Sequence_Blueprint::Repeat_Sequence_Blueprint(Text_File_Parser &parser)
    : Guarded_Sequence_Action(parser), location(parser.Get_Located_Line()) {
  // The warning's format adds its own newline, so the line's ending is stripped.
  while (!location.empty() && (location.back() == '\n' || location.back() == '\r')) {
    location.pop_back();
  }
  if (!OK) {
    return;
  }
  count = Value_Determination_Blueprint::Create_From_Parser(parser);
  if (count == nullptr) {
    OK = false;
  }
}

Repeat_Sequence_Blueprint::~Repeat_Sequence_Blueprint() = default;

uint64_t Repeat_Sequence_Blueprint::Pass_Count(const float value) {
  // Written as a negated comparison so that NaN, which fails every comparison, also gives 0.
  if (!(value > 0.0f) || !std::isfinite(value)) {
    return 0;
  }
  // 2^64 as a float; every float below it converts exactly.
  constexpr float LIMIT = 18446744073709551616.0f;
  const float rounded = std::ceil(value);
  // Converting 2^64 or more to uint64_t is undefined, so such counts saturate; 2.1 simply becomes
  // 3.
  return rounded >= LIMIT ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(rounded);
}

void Repeat_Sequence_Blueprint::Execute(Server_Side_Object *const context) {
  if (context == nullptr) {
    return;
  }
  uint64_t passes = Pass_Count(count->Evaluate_Server(*context));
  Server_Finder_Result_List found;
  if (passes == 0 || !Find(*context, found)) {
    return;
  }
  if (passes > MAX_PASSES) {
    if (!warnedOfCut) {
      warnedOfCut = true;
      Diagnostic_Trace("Warning: a repeat of %llu passes is cut to %llu: %s\n",
                       static_cast<unsigned long long>(passes), static_cast<unsigned long long>(MAX_PASSES),
                       location.c_str());
    }
    passes = MAX_PASSES;
  }
  Run_Passes(*context, found, passes);
}
