/*
 * Declares a text option that is read once when made and then lives in memory.
 */
#pragma once

#include "v/Rasteriser/DirectX_8/Var_base.h"

#include <string>

// A text option, stored as a string.
class Var_string : public Var_base {
 public:
  Var_string(std::vector<Var_base *> &list, platform::Registry &registry, Storage_class storage,
             const char *name, const char *defaultText);

  // Refers to the member itself, so a later Set changes what the caller sees.
  const std::string &Get() const { return value; }
  // Changes memory alone; Write_Back is what passes the text to the registry value.
  void Set(const std::string &text) { value = text; }

  void Write_Back() const override;

 private:
  std::string value;
};
