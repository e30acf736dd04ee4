/*
 * Encodes a bitmap as Targa or PCX, chosen by the extension of the target path in any case. Targa
 * is written straight from the pixels, while PCX first goes through Palettise, which replaces each
 * colour by its index in a table. The path serves only to pick the format; no file is opened here.
 */
#include "tools/qvgen/Image_Encoder.h"

#include "v/Structures/Bitmap.h"
#include "v/Structures/Pcx_File.h"
#include "v/Structures/Tga_File.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr size_t PALETTE_COLOURS = 256;

std::string Lower_Extension(const std::string_view path) {
  const size_t dot = path.rfind('.');
  std::string extension(dot == std::string_view::npos ? std::string_view() : path.substr(dot));
  for (char &c : extension) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return extension;
}

}  // namespace

bool Image_Encoder::Palettise(const Bitmap &argb, Bitmap &palettised) {
  std::vector<uint32_t> colours;
  std::vector<uint8_t> indices;
  indices.reserve(static_cast<size_t>(argb.Get_Width()) * argb.Get_Height());
  for (uint32_t y = 0; y < argb.Get_Height(); ++y) {
    for (uint32_t x = 0; x < argb.Get_Width(); ++x) {
      // Masking off the alpha lets pixels that differ only in alpha share one entry.
      const uint32_t rgb = argb.Get_Pixel(x, y).argb & 0xFFFFFFu;
      // For a new colour the search ends at size(), which is just the index push_back gives it
      // below.
      const size_t index = static_cast<size_t>(std::find(colours.begin(), colours.end(), rgb) - colours.begin());
      if (index == colours.size()) {
        if (colours.size() == PALETTE_COLOURS) {
          return false;
        }
        colours.push_back(rgb);
      }
      // At most 256 colours get this far, so the index fits a byte.
      indices.push_back(static_cast<uint8_t>(index));
    }
  }
  std::vector<uint8_t> palette(Bitmap::PALETTE_BYTES, 0);
  for (size_t i = 0; i < colours.size(); ++i) {
    palette[i * 3] = static_cast<uint8_t>(colours[i] >> 16);
    palette[i * 3 + 1] = static_cast<uint8_t>(colours[i] >> 8);
    palette[i * 3 + 2] = static_cast<uint8_t>(colours[i]);
  }
  if (!palettised.Allocate(argb.Get_Width(), argb.Get_Height(), Pixel_format::Palettised(), palette)) {
    return false;
  }
  std::copy(indices.begin(), indices.end(), palettised.Get_Pixels().begin());
  return true;
}

bool Image_Encoder::Encode(const Bitmap &argb, const std::string_view path, std::vector<uint8_t> &out) {
  const std::string extension = Lower_Extension(path);
  if (extension == ".tga") {
    return Tga_File::Write(argb, out);
  }
  if (extension != ".pcx") {
    return false;
  }
  // A failed Palettise skips the write, so out stays untouched.
  Bitmap palettised;
  return Palettise(argb, palettised) && Pcx_File::Write(palettised, out);
}
