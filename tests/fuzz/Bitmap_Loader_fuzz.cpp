// Feeds arbitrary bytes to the two image readers: the first byte picks the
// reader, the rest is the file. An accepted image is read pixel by pixel,
// resampled and written back; what the writers make of it must read back
// unchanged.
//   mkdir -p /tmp/bitmap-corpus
//   build-fuzz/tests/fuzz/fuzz_bitmap_loader -max_total_time=60 /tmp/bitmap-corpus
#include "v/Structures/Bitmap.h"
#include "v/Structures/Pcx_File.h"
#include "v/Structures/Tga_File.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void Check(const bool condition) {
  if (!condition) {
    std::abort();
  }
}

void Read_Every_Pixel(const Bitmap &bitmap) {
  uint32_t sum = 0;
  for (uint32_t y = 0; y < bitmap.Get_Height(); ++y) {
    for (uint32_t x = 0; x < bitmap.Get_Width(); ++x) {
      sum += bitmap.Get_Pixel(x, y).argb + bitmap.Get_Byte(x, y);
    }
  }
  volatile uint32_t sink = sum;
  (void)sink;
}

void Write_And_Read_Back(const Bitmap &bitmap) {
  std::vector<uint8_t> bytes;
  Bitmap copy;
  if (Tga_File::Write(bitmap, bytes)) {
    Check(copy.Load_From_Bytes(bytes, L"copy.tga"));
  } else if (Pcx_File::Write(bitmap, bytes)) {
    Check(copy.Load_From_Bytes(bytes, L"copy.pcx"));
    Check(std::ranges::equal(copy.Get_Palette(), bitmap.Get_Palette()));
  } else {
    return;
  }
  Check(copy.Get_Width() == bitmap.Get_Width() && copy.Get_Height() == bitmap.Get_Height());
  Check(std::ranges::equal(copy.Get_Pixels(), bitmap.Get_Pixels()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::span<const uint8_t> file(data + 1, size - 1);
  Bitmap bitmap;
  if (!bitmap.Load_From_Bytes(file, (data[0] & 1) != 0 ? L"fuzz.pcx" : L"fuzz.tga")) {
    Check(bitmap.Is_Empty() && bitmap.Get_Pixels().empty());
    return 0;
  }
  Check(bitmap.Get_Pixels().size() ==
        static_cast<size_t>(bitmap.Get_Width()) * bitmap.Get_Height() * bitmap.Get_Format().Bytes_Per_Pixel());
  Read_Every_Pixel(bitmap);
  Write_And_Read_Back(bitmap);
  Bitmap resized(bitmap);
  resized.Resize(std::max(1u, bitmap.Get_Width() / 3), bitmap.Get_Height() + 1);
  return 0;
}
