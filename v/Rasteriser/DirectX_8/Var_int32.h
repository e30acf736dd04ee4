#pragma once

#include "v/Rasteriser/DirectX_8/Var_base.h"

#include <cstdint>

// An integer option, stored as a dword.
class Var_int32 : public Var_base {
 public:
  Var_int32(std::vector<Var_base *> &list, platform::Registry &registry, Storage_class storage,
            const char *name, int32_t defaultValue);
  Var_int32(std::vector<Var_base *> &list, platform::Registry &registry, Storage_class storage,
            const char *name, int32_t defaultValue, int32_t minimum, int32_t maximum);

  int32_t Get() const { return value; }
  operator int32_t() const { return value; }
  // Stores the value, clamped to the option's range when it has one.
  int32_t Set(int32_t newValue);
  Var_int32 &operator=(const int32_t newValue) {
    Set(newValue);
    return *this;
  }

  bool Has_Clamp() const { return hasClamp; }
  int32_t Minimum() const { return minimum; }
  int32_t Maximum() const { return maximum; }

  void Write_Back() const override;

 private:
  int32_t value;
  bool hasClamp;
  int32_t minimum;
  int32_t maximum;
};
