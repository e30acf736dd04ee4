/*
 * Reads an integer option once at creation and keeps it in memory; later changes reach the
 * registry value only through Write_Back.
 */
#include "v/Rasteriser/DirectX_8/Var_int32.h"

// The base class is built first, so registryValue is ready when value is read from it. The zero
// limits are ignored while hasClamp is false.
Var_int32::Var_int32(std::vector<Var_base *> &list, platform::Registry &registry, const Storage_class storage,
                     const char *name, const int32_t defaultValue)
    : Var_base(list, registry, storage, name),
      value(registryValue.Read_Int32(defaultValue)),
      hasClamp(false),
      minimum(0),
      maximum(0) {}

Var_int32::Var_int32(std::vector<Var_base *> &list, platform::Registry &registry, const Storage_class storage,
                     const char *name, const int32_t defaultValue, const int32_t minimum_,
                     const int32_t maximum_)
    : Var_base(list, registry, storage, name),
      value(0),
      hasClamp(true),
      minimum(minimum_),
      maximum(maximum_) {
  // Goes through Set so that a stored number or default outside the range is clamped too; the
  // limits must already be set by then.
  Set(registryValue.Read_Int32(defaultValue));
}

int32_t Var_int32::Set(const int32_t newValue) {
  value = newValue;
  if (hasClamp) {
    if (value > maximum) {
      value = maximum;
    } else if (value < minimum) {
      value = minimum;
    }
  }
  return value;
}

void Var_int32::Write_Back() const { registryValue.Write_Int32(value); }
