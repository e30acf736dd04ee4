/*
 * Loads a text option at creation, offering defaultText to the registry read, and writes it back
 * on request.
 */
#include "v/Rasteriser/DirectX_8/Var_string.h"

Var_string::Var_string(std::vector<Var_base *> &list, platform::Registry &registry, const Storage_class storage,
                       const char *name, const char *defaultText)
    : Var_base(list, registry, storage, name), value(registryValue.Read_Text(defaultText)) {}

void Var_string::Write_Back() const { registryValue.Write_Text(value); }
