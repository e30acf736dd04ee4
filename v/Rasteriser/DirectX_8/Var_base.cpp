/*
 * Ties an option to its registry value and enters it in its owner's list.
 */
#include "v/Rasteriser/DirectX_8/Var_base.h"

Var_base::Var_base(std::vector<Var_base *> &list, platform::Registry &registry, const Storage_class storage,
                   const char *name)
    : registryValue(registry, storage, name) {
  // The list keeps a bare pointer, so the option must outlive its use there.
  list.push_back(this);
}
