/*
 * Checks which code points a name may hold. Space, the zero-width joiner, private-use and
 * supplementary characters are accepted, while controls, lone surrogates and values above 0x10FFFF
 * are refused.
 */
#include "core/Character_Kinds.h"

#include <gtest/gtest.h>

namespace character_kinds_test {

namespace {

// Both sides of every range a name keeps out.
TEST(Character_Kinds, Names_Keep_Out_Controls_Surrogates_Noncharacters_Separators_And_Direction_Controls) {
  // The type is wide enough for values past the last code point. The last two codes of a plane are
  // noncharacters, so 0x1FFFD passes while 0x1FFFE and 0x1FFFF do not; 0xFDD0 to 0xFDEF form a
  // separate block of them.
  const struct {
    char32_t code;
    bool inNames;
  } cases[] = {
      {0x00, false},      {0x1F, false},      {0x20, true},       {0x7E, true},       {0x7F, false},
      {0x9F, false},      {0xA0, true},       {0x061B, true},     {0x061C, false},    {0x061D, true},
      {0x200D, true},     {0x200E, false},    {0x200F, false},    {0x2010, true},     {0x2027, true},
      {0x2028, false},    {0x2029, false},    {0x202A, false},    {0x202E, false},    {0x202F, true},
      {0x2065, true},     {0x2066, false},    {0x2069, false},    {0x206A, true},     {0xD7FF, true},
      {0xD800, false},    {0xDBFF, false},    {0xDC00, false},    {0xDFFF, false},    {0xE000, true},
      {0xFDCF, true},     {0xFDD0, false},    {0xFDEF, false},    {0xFDF0, true},     {0xFFFD, true},
      {0xFFFE, false},    {0xFFFF, false},    {0x10000, true},    {0x1F600, true},    {0x1FFFD, true},
      {0x1FFFE, false},   {0x1FFFF, false},   {0x20000, true},    {0x10FFFD, true},   {0x10FFFE, false},
      {0x10FFFF, false},  {0x110000, false},  {0xFFFFFFFF, false},
  };
  for (const auto &c : cases) {
    // The cast makes a failure print the code as a hexadecimal number.
    EXPECT_EQ(Is_Name_Character(c.code), c.inNames) << std::hex << static_cast<uint32_t>(c.code);
  }
}

}  // namespace

}  // namespace character_kinds_test
