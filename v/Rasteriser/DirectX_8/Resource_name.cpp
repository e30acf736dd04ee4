/*
 * Rewrites the name in place, byte by byte, without consulting the locale.
 */
#include "v/Rasteriser/DirectX_8/Resource_name.h"

void Normalise_Resource_Name(std::string &name) {
  for (char &c : name) {
    if (c == '/') {
      c = '\\';
    } else if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - ('a' - 'A'));
    }
  }
}
