#pragma once

#include "v/Rasteriser/DirectX_8/Var_int32.h"

// An on/off option: an integer option always clamped to 0 .. 1.
class Var_boolean : public Var_int32 {
 public:
  Var_boolean(std::vector<Var_base *> &list, platform::Registry &registry, Storage_class storage,
              const char *name, int32_t defaultValue);

  using Var_int32::operator=;
};
