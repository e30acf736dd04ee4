#include "core/Lzrw3.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lzrw3_test {

namespace {

using Bytes = std::vector<uint8_t>;

Bytes To_Bytes(const std::string &text) { return Bytes(text.begin(), text.end()); }

// The coder's work memory, placed at an odd address at the very end of its
// allocation so that the table's alignment and any write past the block show.
class Work_Memory {
 public:
  Work_Memory() : block(LZRW3_WORK_MEMORY + 1) {}
  void *Get() { return block.data() + 1; }

 private:
  Bytes block;
};

// Compresses into a destination of exactly the documented size.
Bytes Compress(const Bytes &source) {
  Work_Memory work;
  Bytes destination(source.size() + LZRW3_COMPRESS_OVERRUN);
  Lzrw3_Out out{};
  EXPECT_TRUE(Lzrw3_Compress(LZRW3_ACTION_COMPRESS, work.Get(), source.data(), static_cast<uint32_t>(source.size()),
                             destination.data(), static_cast<uint32_t>(destination.size()), out));
  EXPECT_LE(out.length, destination.size());
  destination.resize(out.length);
  return destination;
}

// Decompresses into a destination of exactly capacity bytes; false on failure.
bool Decompress(const Bytes &compressed, const size_t capacity, Bytes &decoded) {
  Work_Memory work;
  decoded.assign(capacity, 0);
  uint32_t length = 99;
  const bool ok = Lzrw3_Decompress(work.Get(), compressed.data(), static_cast<uint32_t>(compressed.size()),
                                   decoded.data(), static_cast<uint32_t>(capacity), length);
  EXPECT_LE(length, capacity);
  if (!ok) {
    EXPECT_EQ(length, 0u);
  }
  decoded.resize(length);
  return ok;
}

Bytes Random_Bytes(const size_t count, const uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(count);
  for (uint8_t &b : bytes) {
    b = static_cast<uint8_t>(random());
  }
  return bytes;
}

// Words drawn from a small vocabulary, the way keyword files look.
Bytes Text_Like(const size_t count, const uint32_t seed) {
  static const char *const WORDS[] = {"Building ", "Unit ",   "Health 100\n", "Cost ", "Gold 25\n",
                                      "END\n",     "Speed ",  "0.5\n",        "\"Barracks\" ", "Armour 3\n"};
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < count) {
    text += WORDS[random() % 10];
  }
  text.resize(count);
  return To_Bytes(text);
}

}  // namespace

TEST(Lzrw3, IdentityGivesWorkMemoryAndUnknownActionsDoNothing) {
  Lzrw3_Out out{};
  ASSERT_TRUE(Lzrw3_Compress(LZRW3_ACTION_IDENTITY, nullptr, nullptr, 0, nullptr, 0, out));
  ASSERT_NE(out.identity, nullptr);
  EXPECT_EQ(out.identity->memory, 16400u);

  uint8_t destination[64] = {0x55};
  const uint8_t source[4] = {1, 2, 3, 4};
  Work_Memory work;
  EXPECT_FALSE(Lzrw3_Compress(3, work.Get(), source, 4, destination, sizeof destination, out));
  EXPECT_EQ(destination[0], 0x55);
  EXPECT_EQ(out.length, 0u);
}

// Expected streams worked out by hand.
//
// 21 x 'a': hash("aaa") = ((40543 * (0x6100 ^ 0x610 ^ 0x61)) >> 4) & 4095
// = ((40543 * 26481) >> 4) & 4095 = (1073619183 >> 4) & 4095 = 0x20E.
// Positions 0, 1, 2 find entry 0x20E still at the start text "1234..." and
// are literals; the literal at 2 is the third pending one, so the entry for
// position 0 is set to 0. At 3, 18 bytes remain: the entry points at 0 and
// the (overlapping) match runs the full 18 bytes. Items L L L C: control
// bits 0001, the unused bits set: 0xFFF8. Copy item: b0 = (0x2 << 4) |
// (18 - 3) = 0x2F, b1 = 0x0E. Header 00 00 00 00.
//
// "123456789012345678xy": hash("123") = ((40543 * 0x3213) >> 4) & 4095 =
// 0x4F0; the untouched entry points at the start text, which matches all 18
// bytes: copy 0x4F 0xF0. Then 2 bytes remain, fewer than 18: literals. Items
// C L L: control 0xFFF9.
//
// Inputs too short to win are stored as they are (flag 1) once the output
// passes the source length; an empty input is a bare header.
TEST(Lzrw3, StreamsMatchTheHandDerivedBytes) {
  struct Case {
    std::string input;
    Bytes expected;
  };
  const Case cases[] = {
      {"", {0, 0, 0, 0}},
      {"abc", {1, 0, 0, 0, 'a', 'b', 'c'}},
      {std::string(21, 'a'), {0, 0, 0, 0, 0xF8, 0xFF, 'a', 'a', 'a', 0x2F, 0x0E}},
      {"123456789012345678xy", {0, 0, 0, 0, 0xF9, 0xFF, 0x4F, 0xF0, 'x', 'y'}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.input);
    const Bytes input = To_Bytes(c.input);
    EXPECT_EQ(Compress(input), c.expected);
    Bytes decoded;
    ASSERT_TRUE(Decompress(c.expected, input.size(), decoded));
    EXPECT_EQ(decoded, input);
  }
}

TEST(Lzrw3, TinyInputsAreStoredAsTheyAre) {
  for (size_t size = 1; size <= 17; ++size) {
    SCOPED_TRACE(size);
    const Bytes input = Random_Bytes(size, static_cast<uint32_t>(size));
    const Bytes compressed = Compress(input);
    ASSERT_EQ(compressed.size(), size + 4);
    EXPECT_EQ(compressed[0], 1);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), compressed.begin() + 4));
    Bytes decoded;
    ASSERT_TRUE(Decompress(compressed, size, decoded));
    EXPECT_EQ(decoded, input);
  }
}

TEST(Lzrw3, RoundTripsEveryKindOfInput) {
  struct Case {
    const char *name;
    Bytes input;
    bool compresses;
  };
  Bytes mixed = Text_Like(40000, 7);
  const Bytes noise = Random_Bytes(5000, 8);
  mixed.insert(mixed.begin() + 20000, noise.begin(), noise.end());
  const Case cases[] = {
      {"run of 100", Bytes(100, 'z'), true},
      {"run across many groups", Bytes(5000, 0), true},
      {"text", Text_Like(300, 1), true},
      {"text, long", Text_Like(100000, 2), true},
      {"text with noise inside", mixed, true},
      {"random", Random_Bytes(1000, 3), false},
      {"random, long", Random_Bytes(70000, 4), false},
      {"start text repeated", To_Bytes(std::string(50, '1') + "123456789012345678123456789012345678"), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes compressed = Compress(c.input);
    ASSERT_GE(compressed.size(), 4u);
    if (c.compresses) {
      EXPECT_EQ(compressed[0], 0);
      EXPECT_LT(compressed.size(), c.input.size());
    } else {
      EXPECT_EQ(compressed[0], 1);
      EXPECT_EQ(compressed.size(), c.input.size() + 4);
    }
    Bytes decoded;
    ASSERT_TRUE(Decompress(compressed, c.input.size(), decoded));
    EXPECT_EQ(decoded, c.input);
  }
  const Bytes run = Compress(Bytes(100, 'z'));
  EXPECT_LT(run.size(), 30u);
}

TEST(Lzrw3, CompressionRefusesTooSmallDestinationsAndBadArguments) {
  const Bytes input = Text_Like(500, 5);
  Bytes destination(input.size() + LZRW3_COMPRESS_OVERRUN - 1);
  Work_Memory work;
  Lzrw3_Out out{};
  EXPECT_FALSE(Lzrw3_Compress(LZRW3_ACTION_COMPRESS, work.Get(), input.data(), 500, destination.data(),
                              static_cast<uint32_t>(destination.size()), out));
  destination.resize(input.size() + LZRW3_COMPRESS_OVERRUN);
  EXPECT_FALSE(Lzrw3_Compress(LZRW3_ACTION_COMPRESS, nullptr, input.data(), 500, destination.data(),
                              static_cast<uint32_t>(destination.size()), out));
  EXPECT_FALSE(Lzrw3_Compress(LZRW3_ACTION_COMPRESS, work.Get(), nullptr, 500, destination.data(),
                              static_cast<uint32_t>(destination.size()), out));
}

TEST(Lzrw3, CorruptStreamsStayInBoundsAndFail) {
  const Bytes input = Text_Like(3000, 6);
  const Bytes good = Compress(input);
  ASSERT_EQ(good[0], 0);
  Bytes decoded;

  // Too small a destination, for both forms.
  EXPECT_FALSE(Decompress(good, input.size() - 1, decoded));
  EXPECT_FALSE(Decompress({1, 0, 0, 0, 'a', 'b'}, 1, decoded));

  struct Case {
    const char *name;
    Bytes stream;
  };
  const Case cases[] = {
      {"shorter than the header", {0, 0, 0}},
      {"unknown flag", {7, 0, 0, 0, 0, 0, 'a'}},
      {"control word cut short", {0, 0, 0, 0, 0x00}},
      {"control word without items", {0, 0, 0, 0, 0x00, 0x00}},
      {"copy item cut short", {0, 0, 0, 0, 0x01, 0x00, 0x4F}},
      {"a full group then a lone control word", {0, 0, 0, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',
                                                 'k', 'l', 'm', 'n', 'o', 'p', 0xFF, 0xFF}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Decompress(c.stream, 64, decoded));
  }

  // Copies past the end of the destination: 18 bytes into room for 17.
  EXPECT_FALSE(Decompress({0, 0, 0, 0, 0x01, 0x00, 0x0F, 0x00}, 17, decoded));
  ASSERT_TRUE(Decompress({0, 0, 0, 0, 0x01, 0x00, 0x0F, 0x00}, 18, decoded));

  // A copy can only name a table entry, and entries hold nothing but earlier
  // output or the start text, so no index reaches before the start: copies
  // from untouched entries yield the start text.
  ASSERT_TRUE(Decompress({0, 0, 0, 0, 0x03, 0x00, 0xF2, 0x34, 0x0F, 0xFF}, 64, decoded));
  EXPECT_EQ(std::string(decoded.begin(), decoded.end()), "12345123456789012345678");

  // Every truncation either fails or decodes a prefix of the input.
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    const Bytes truncated(good.begin(), good.begin() + cut);
    if (Decompress(truncated, input.size(), decoded)) {
      EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), input.begin())) << cut;
      EXPECT_LT(decoded.size(), input.size());
    }
  }
}

TEST(Lzrw3, RandomStreamsDecodeWithinTheirBuffers) {
  std::mt19937 random(11);
  Bytes decoded;
  // Random inputs of every length up to a few groups, text and noise mixed,
  // decode to exactly what went in.
  for (uint32_t round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const size_t size = random() % 400;
    Bytes input = round % 2 == 0 ? Text_Like(size, round) : Random_Bytes(size, round);
    input.resize(size);
    if (round % 3 == 0 && size > 8) {
      std::fill(input.begin() + size / 3, input.begin() + size / 2, static_cast<uint8_t>(round));
    }
    ASSERT_TRUE(Decompress(Compress(input), input.size(), decoded));
    EXPECT_EQ(decoded, input);
  }
  for (uint32_t round = 0; round < 500; ++round) {
    Bytes stream = Random_Bytes(4 + random() % 300, round);
    stream[0] = 0;
    const size_t capacity = random() % 600;
    // Sanitizers report any access outside stream or decoded.
    Decompress(stream, capacity, decoded);
  }
  // Flipping bytes of a good stream changes what it decodes to, never where it writes.
  const Bytes input = Text_Like(2000, 9);
  const Bytes good = Compress(input);
  for (uint32_t round = 0; round < 200; ++round) {
    Bytes damaged = good;
    damaged[4 + random() % (damaged.size() - 4)] ^= static_cast<uint8_t>(1 + random() % 255);
    Decompress(damaged, input.size(), decoded);
  }
}

}  // namespace lzrw3_test
