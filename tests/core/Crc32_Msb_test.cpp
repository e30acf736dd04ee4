#include "core/Crc32_Msb.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace crc32_msb_test {

namespace {

struct Named_Form {
  const char *name;
  Crc32_Msb_Update update;
};

std::vector<Named_Form> Fast_Forms() {
  const Crc32_Msb_Forms &forms = Get_Crc32_Msb_Forms();
  std::vector<Named_Form> named = {{"sliced", forms.sliced}, {"selected", forms.selected}};
  if (forms.carryless != nullptr) {
    named.push_back({"carry-less", forms.carryless});
  }
  return named;
}

}  // namespace

TEST(Crc32_Msb, EveryFormAgreesWithTheBytewiseReferenceAtAnyLengthAndAlignment) {
  std::mt19937 random(5);
  std::vector<uint8_t> data(70000 + 16);
  for (uint8_t &byte : data) {
    byte = static_cast<uint8_t>(random());
  }
  // Every length around the 16-byte slices and the 64-byte folds, then long ones.
  std::vector<size_t> lengths;
  for (size_t length = 0; length <= 300; ++length) {
    lengths.push_back(length);
  }
  for (const size_t length : {511u, 512u, 513u, 4095u, 4096u, 4097u, 65536u + 13u, 70000u}) {
    lengths.push_back(length);
  }
  const Crc32_Msb_Update reference = Get_Crc32_Msb_Forms().bytewise;
  for (const Named_Form &form : Fast_Forms()) {
    SCOPED_TRACE(form.name);
    for (const size_t length : lengths) {
      for (size_t offset = 0; offset < 16; ++offset) {
        // A start other than the usual one stands for a register carried over.
        const uint32_t state = offset % 2 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(random());
        ASSERT_EQ(form.update(state, data.data() + offset, length), reference(state, data.data() + offset, length))
            << "length " << length << ", offset " << offset;
      }
    }
  }
}

TEST(Crc32_Msb, LongRunsOfOneByteMatchTheReference) {
  // All-zero and all-one data fold to zero or to a full register, where a
  // lost carry-less term would show.
  const Crc32_Msb_Update reference = Get_Crc32_Msb_Forms().bytewise;
  for (const uint8_t fill : {0x00, 0xFF, 0x80}) {
    const std::vector<uint8_t> data(10000, fill);
    for (const Named_Form &form : Fast_Forms()) {
      EXPECT_EQ(form.update(0xFFFFFFFFu, data.data(), data.size()), reference(0xFFFFFFFFu, data.data(), data.size()))
          << form.name << ", fill " << int(fill);
    }
  }
  std::vector<uint8_t> nines(1000, '9');
  EXPECT_EQ(Crc32_Msb(nines.data(), 1000), ~reference(0xFFFFFFFFu, nines.data(), 1000));
}

}  // namespace crc32_msb_test
