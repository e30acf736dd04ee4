#pragma once

#include "v/Rasteriser/DirectX_8/Registry_value.h"

#include <vector>

// An engine option. Each adds itself to its owner's list when made, so the
// list keeps creation order.
class Var_base {
 public:
  Var_base(std::vector<Var_base *> &list, platform::Registry &registry, Storage_class storage,
           const char *name);
  virtual ~Var_base() = default;
  Var_base(const Var_base &) = delete;
  Var_base &operator=(const Var_base &) = delete;

  const std::string &Name() const { return registryValue.Name(); }
  Storage_class Storage() const { return registryValue.Storage(); }

  // Stores the current value when the option is kept in the registry.
  virtual void Write_Back() const = 0;

 protected:
  const Registry_value registryValue;
};
