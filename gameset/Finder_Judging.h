#pragma once

#include "gameset/Equation_Blueprint.h"
#include "gameset/Finder_Context.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <cmath>
#include <cstdint>
#include <limits>

// How the selecting finders read their count and judge one object: the condition runs with the
// finder's context as its own, and reaches the judged object only as the
// current Candidate, which stands on the side's stack while it runs.
struct Finder_Judging {
  static float Grade(const Equation_Blueprint &equation, Server_Side_Object &context, Server_Side_Object &candidate) {
    const Finder_Stack_Push push(Finder_Context::Server_Candidate_Stack, &candidate);
    return equation.Evaluate_Server(context);
  }
  static float Grade(const Equation_Blueprint &equation, Client_Side_Object &context, Client_Side_Object &candidate) {
    const Finder_Stack_Push push(Finder_Context::Client_Candidate_Stack, &candidate);
    return equation.Evaluate_Client(context);
  }
  // The count on the context truncated towards zero, 0 without one; counts
  // beyond 32 bits saturate rather than overflow.
  template <typename Object>
  static int32_t Count(const Value_Determination_Blueprint *count, Object &context) {
    return count == nullptr ? 0 : Truncated(Value_On_Side(*count, context));
  }
  // A condition holds when its value is above 0.
  template <typename Object>
  static bool Passes(const Equation_Blueprint &equation, Object &context, Object &candidate) {
    return Grade(equation, context, candidate) > 0.0f;
  }

 private:
  static float Value_On_Side(const Value_Determination_Blueprint &value, Server_Side_Object &context) {
    return value.Evaluate_Server(context);
  }
  static float Value_On_Side(const Value_Determination_Blueprint &value, Client_Side_Object &context) {
    return value.Evaluate_Client(context);
  }
  static int32_t Truncated(const float value) {
    if (std::isnan(value)) {
      return 0;
    }
    if (value >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
      return std::numeric_limits<int32_t>::max();
    }
    if (value <= static_cast<float>(std::numeric_limits<int32_t>::min())) {
      return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
  }
};
