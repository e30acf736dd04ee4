#include "core/Set_Fpu_Single_Precision.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace set_fpu_single_precision_test {

TEST(Set_Fpu_Single_Precision, RestoresRoundToNearest) {
  for (const int mode : {FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD, FE_TONEAREST}) {
    std::fesetround(mode);
    Set_Fpu_Single_Precision();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST) << mode;
    // The floors computed by rounding and correcting rely on this.
    volatile float half = 2.5f;
    EXPECT_EQ(std::lrintf(half), 2);
  }
}

#if defined(__SSE__)
TEST(Set_Fpu_Single_Precision, RestoresTheSseUnitToo) {
  // Round toward zero in the SSE unit alone.
  _mm_setcsr(_mm_getcsr() | 0x6000u);
  Set_Fpu_Single_Precision();
  EXPECT_EQ(_mm_getcsr() & 0x6000u, 0u);
  volatile float third = 1.0f;
  EXPECT_EQ(third / 3.0f, 0.33333334f);
}
#endif

#if defined(__GLIBC__)
TEST(Set_Fpu_Single_Precision, MasksEveryException) {
  feenableexcept(FE_DIVBYZERO | FE_INVALID);
  Set_Fpu_Single_Precision();
  EXPECT_EQ(fegetexcept(), 0);
  // With the exceptions masked a division by zero gives infinity instead of
  // a trap.
  volatile float zero = 0.0f;
  EXPECT_TRUE(std::isinf(1.0f / zero));
  std::feclearexcept(FE_ALL_EXCEPT);
}
#endif

}  // namespace set_fpu_single_precision_test
