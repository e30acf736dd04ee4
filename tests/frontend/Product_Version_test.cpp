/*
 * Runs version strings through Parse and Label_Text from one table, so the numbers and the label
 * are checked against the same input.
 */
#include "frontend/Product_Version.h"

#include <gtest/gtest.h>

namespace product_version_test {

namespace {

TEST(Product_Version, TheFirstTwoNumbersMakeTheLabelAndTheNetworkVersion) {
  const struct {
    const char *text;
    const wchar_t *label;
    int32_t major;
    int32_t minor;
  } cases[] = {
      {"1, 2, 0, 7", L"v1.2", 1, 2},
      {"1.2.0.7", L"v1.2", 1, 2},
      {"0.1.0", L"v0.1", 0, 1},
      {" 3 ,, 14", L"v3.14", 3, 14},
      {"7", L"", -1, -1},
      {"1 2", L"", -1, -1},
      {"", L"", -1, -1},
  };
  for (const auto &c : cases) {
    // Both start at 0, so a refused text such as "7" passes only if Parse itself writes -1 to
    // each.
    int32_t major = 0;
    int32_t minor = 0;
    EXPECT_EQ(Product_Version::Parse(c.text, major, minor), c.major != -1) << c.text;
    EXPECT_EQ(major, c.major) << c.text;
    EXPECT_EQ(minor, c.minor) << c.text;
    EXPECT_EQ(Product_Version::Label_Text(c.text), c.label) << c.text;
  }
}

}  // namespace

}  // namespace product_version_test
