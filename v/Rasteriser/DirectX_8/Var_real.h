#pragma once

#include "v/Rasteriser/DirectX_8/Var_base.h"

#include <string>

// A real option, stored as text with six decimals.
class Var_real : public Var_base {
 public:
  Var_real(std::vector<Var_base *> &list, platform::Registry &registry, Storage_class storage,
           const char *name, float defaultValue);
  Var_real(std::vector<Var_base *> &list, platform::Registry &registry, Storage_class storage,
           const char *name, float defaultValue, float minimum, float maximum);

  float Get() const { return value; }
  operator float() const { return value; }
  // Stores the value, clamped to the option's range when it has one.
  float Set(float newValue);
  Var_real &operator=(const float newValue) {
    Set(newValue);
    return *this;
  }

  void Write_Back() const override;

  // Six decimals in the C locale, as printf's "%f" writes them there.
  static std::string Format(float value);
  // The leading number of the text in the C locale (0 when there is none),
  // rounded to float; the default when that is not finite.
  static float Parse(const std::string &text, float defaultValue);

 private:
  float Read(float defaultValue) const;

  float value;
  bool hasClamp;
  float minimum;
  float maximum;
};
