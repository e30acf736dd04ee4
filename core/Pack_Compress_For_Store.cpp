/*
 * Compresses contents for a pack through one LZRW3 attempt, weighs the resulting length against
 * the size limits, and returns either the compressed bytes or a plain copy, tagged with the
 * matching method.
 */
#include "core/Pack_Compress_For_Store.h"

#include "core/Contents_record_in_pack_file.h"
#include "core/Lzrw3.h"

#include <cstddef>
#include <utility>

// For 1000 bytes the limits are 900 and 488, so 488 decides; above 5120 bytes nine tenths is the
// tighter one.
bool Pack_Accepts_Compression(const uint32_t size, const uint32_t compressedLength) {
  const uint32_t nineTenths = static_cast<uint32_t>(9ull * size / 10);
  // Below 512 bytes the subtraction wraps to a huge bound on purpose, so that
  // only the nine-tenths rule applies to small contents.
  const uint32_t sizeLess512 = size - 512u;
  return compressedLength <= nineTenths && compressedLength <= sizeLess512 && compressedLength < size;
}

Pack_Stored_Form Pack_Compress_For_Store(const uint8_t *const bytes, const uint32_t size) {
  Pack_Stored_Form form;
  Lzrw3_Out result{};
  // This call compresses nothing; it fills in identity, whose memory field sizes the work buffer
  // below.
  Lzrw3_Compress(LZRW3_ACTION_IDENTITY, nullptr, nullptr, 0, nullptr, 0, result);
  std::vector<uint8_t> work(result.identity->memory);
  std::vector<uint8_t> compressed(static_cast<size_t>(size) + 1024);
  const bool compressedOk = Lzrw3_Compress(LZRW3_ACTION_COMPRESS, work.data(), bytes, size, compressed.data(),
                                           static_cast<uint32_t>(compressed.size()), result);
  if (compressedOk && Pack_Accepts_Compression(size, result.length)) {
    compressed.resize(result.length);
    form.method = PACK_METHOD_LZRW3;
    form.bytes = std::move(compressed);
  } else {
    form.method = PACK_METHOD_STORED;
    form.bytes.assign(bytes, bytes + size);
  }
  return form;
}
