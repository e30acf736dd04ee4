#include "core/Set_Fpu_Single_Precision.h"

#include <cfenv>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

#if defined(__SSE__)
constexpr unsigned int MXCSR_ROUNDING_BITS = 0x6000u;
constexpr unsigned int MXCSR_EXCEPTION_MASKS = 0x1F80u;
#endif

// Both float units are checked where there are two: the SSE unit does the
// float arithmetic, the x87 unit the library's extended work.
bool Rounds_To_Nearest() {
  bool nearest = std::fegetround() == FE_TONEAREST;
#if defined(__SSE__)
  nearest = nearest && (_mm_getcsr() & MXCSR_ROUNDING_BITS) == 0;
#endif
  return nearest;
}

#if defined(__GLIBC__)
bool Exceptions_Masked() {
  bool masked = fegetexcept() == 0;
#if defined(__SSE__)
  masked = masked && (_mm_getcsr() & MXCSR_EXCEPTION_MASKS) == MXCSR_EXCEPTION_MASKS;
#endif
  return masked;
}
#endif

}  // namespace

void Set_Fpu_Single_Precision() {
  if (!Rounds_To_Nearest()) {
    std::fesetround(FE_TONEAREST);
  }
#if defined(__GLIBC__)
  if (!Exceptions_Masked()) {
    fedisableexcept(FE_ALL_EXCEPT);
  }
#endif
}
