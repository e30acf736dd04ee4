/*
 * Fixes the range of an integer option at 0 to 1: a stored 5 becomes 1 and a stored -3 becomes 0.
 */
#include "v/Rasteriser/DirectX_8/Var_boolean.h"

Var_boolean::Var_boolean(std::vector<Var_base *> &list, platform::Registry &registry, const Storage_class storage,
                         const char *name, const int32_t defaultValue)
    : Var_int32(list, registry, storage, name, defaultValue, 0, 1) {}
