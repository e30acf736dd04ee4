#include "core/Vector_Kernels.h"

#include "core/Set_Fpu_Single_Precision.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

constexpr uInt32 FEATURE_MMX = 1u << 23;
constexpr uInt32 FEATURE_SSE = 1u << 25;
constexpr uInt32 FEATURE_SSE2 = 1u << 26;
constexpr uInt32 FEATURE_BIT_30 = 1u << 30;
constexpr uInt32 FEATURE_BIT_31 = 1u << 31;

Vector_Kernels Build_Vector_Kernels() {
  Set_Fpu_Single_Precision();
  Vector_Kernels table;
  Select_Vector_Kernels(table, Vector_Kernel_Options{});
  return table;
}

// Builds the table before main, so that the first caller does not pay for it
// in the middle of a frame.
[[maybe_unused]] const Vector_Kernels &Startup_Vector_Kernels = Get_Vector_Kernels();

}  // namespace

bool Vector_Kernels::Has_Cpu_Level(const Int32 n) const {
  switch (n) {
    case 1:
      return cpu_level != 0;
    case 2:
      return cpu_level == 2 || cpu_level == 3;
    case 3:
      return cpu_level == 3;
    case 4:
      return cpu_level == 4 || cpu_level == 5;
    case 5:
      return cpu_level == 5;
    default:
      return true;
  }
}

const Vector_Kernels &Get_Vector_Kernels() {
  // The engine options that decide the forms are memory-only and still at
  // their defaults when the start-up initialiser gets here.
  static const Vector_Kernels table = Build_Vector_Kernels();
  return table;
}

bool Has_Cpu_Level(const Int32 n) { return Get_Vector_Kernels().Has_Cpu_Level(n); }

void Select_Vector_Kernels(Vector_Kernels &table, const Vector_Kernel_Options &options) {
  Detect_Cpu_Level(table);
  Install_Vector_Kernels(table, options);
}

void Install_Vector_Kernels(Vector_Kernels &table, const Vector_Kernel_Options &options) {
  Install_Reference_Vector_Kernels(table, options.interpolate_vertex_normals);
  if (options.reference_vectors) {
    return;
  }
  if (table.Has_Cpu_Level(1)) {
    Install_Mmx_Vector_Kernels(table);
  }
  if (table.Has_Cpu_Level(2)) {
    Install_Sse_Vector_Kernels(table, options.interpolate_vertex_normals);
  }
}

Int32 Cpu_Level_From_Features(const uInt32 feature_word, const bool sse_usable) {
  if ((feature_word & FEATURE_MMX) == 0) {
    return 0;
  }
  if (sse_usable && (feature_word & FEATURE_SSE) != 0) {
    return (feature_word & FEATURE_SSE2) != 0 ? 3 : 2;
  }
  if ((feature_word & FEATURE_BIT_31) == 0) {
    return 1;
  }
  return (feature_word & FEATURE_BIT_30) != 0 ? 5 : 4;
}

void Detect_Cpu_Level(Vector_Kernels &table) {
  table.feature_word = 0;
  table.cpu_level = 0;
#if defined(__x86_64__) || defined(__i386__)
  unsigned int eax = 0;
  unsigned int ebx = 0;
  unsigned int ecx = 0;
  unsigned int edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
    return;
  }
  table.feature_word = edx;
#if defined(__SSE__)
  // This build already runs SSE instructions everywhere, so the operating
  // system has enabled them; there is no trial instruction to make.
  const bool sseUsable = true;
#else
  const bool sseUsable = false;
#endif
  table.cpu_level = Cpu_Level_From_Features(table.feature_word, sseUsable);
#endif
}
