/*
 * Checks how a Random_access_file splits its data into lines and delimited pieces, stops reads and
 * seeks at the end, and treats the reference count of the file it is given. Each test passes a
 * heap-allocated Memory_File to Open_File and from then on works through the reader, whose
 * position moves with every successful read or Seek.
 */
#include "core/Random_access_file.h"

#include "tests/core/Memory_File.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace random_access_file_test {

namespace {

std::vector<uint8_t> Bytes(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Reads until Read_Line returns false. A line may be empty and still count, so the number of
// entries matters as much as their text.
std::vector<std::string> All_Lines(const std::string &text) {
  Random_access_file reader;
  EXPECT_TRUE(reader.Open_File(new Memory_File(Bytes(text))));
  std::vector<std::string> lines;
  std::string line;
  while (reader.Read_Line(line)) {
    lines.push_back(line);
  }
  return lines;
}

TEST(Random_access_file, Lines_Keep_Their_Line_Feed_And_Lose_Carriage_Returns) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // "\r\r" yields one empty line because there were bytes to consume, though both are dropped; the
  // empty text yields no line at all.
  const Case cases[] = {
      {"", {}},
      {"a\r\nb", {"a\n", "b"}},
      {"\r\r", {""}},
      {"one\n\ntwo\n", {"one\n", "\n", "two\n"}},
      {"x\ry\n", {"xy\n"}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(All_Lines(c.text), c.lines) << c.text;
  }
}

TEST(Random_access_file, Read_Until_Stops_After_Either_Delimiter) {
  Random_access_file reader;
  ASSERT_TRUE(reader.Open_File(new Memory_File(Bytes("x;y,\r\nz"))));
  std::string piece;
  ASSERT_TRUE(reader.Read_Until(piece, ',', ';'));
  EXPECT_EQ(piece, "x;");
  ASSERT_TRUE(reader.Read_Until(piece, ',', ';'));
  EXPECT_EQ(piece, "y,");
  // The line feed is ordinary data here and only the carriage return is dropped. The end of the
  // data closes the last piece without a delimiter.
  ASSERT_TRUE(reader.Read_Until(piece, ',', ';'));
  EXPECT_EQ(piece, "\nz");
  EXPECT_FALSE(reader.Read_Until(piece, ',', ';'));
  EXPECT_EQ(piece, "\nz");
}

TEST(Random_access_file, Empty_File_Opens_With_Nothing_To_Read) {
  Random_access_file reader;
  ASSERT_TRUE(reader.Open_File(new Memory_File()));
  EXPECT_TRUE(reader.At_End());
  EXPECT_EQ(reader.Seek(3), 0u);
  std::string line = "kept";
  EXPECT_FALSE(reader.Read_Line(line));
  EXPECT_EQ(line, "kept");
  char byte = 0;
  EXPECT_EQ(reader.Read(&byte, 1, 1), 0u);
}

TEST(Random_access_file, Reads_And_Seeks_Stop_At_The_End_Of_The_Data) {
  Random_access_file reader;
  ASSERT_TRUE(reader.Open_File(new Memory_File(Bytes("abcde"))));
  char buffer[8] = {};
  EXPECT_EQ(reader.Read(buffer, 2, 1), 2u);
  EXPECT_EQ(std::string(buffer, 2), "ab");
  // Six bytes asked, three left: a short read, nothing beyond the data.
  EXPECT_EQ(reader.Read(buffer, 3, 2), 3u);
  EXPECT_EQ(std::string(buffer, 3), "cde");
  EXPECT_TRUE(reader.At_End());
  EXPECT_EQ(reader.Read(buffer, 1, 1), 0u);
  // A count so large that size * count overflows 32 bits still clamps.
  EXPECT_EQ(reader.Seek(1), 5u);
  // The product is 2^32, which would wrap to 0; from position 1 of 5 the answer is the 4 bytes
  // left.
  EXPECT_EQ(reader.Read(buffer, 0x10000, 0x10000), 4u);

  EXPECT_EQ(reader.Seek(100), 5u);
  EXPECT_TRUE(reader.At_End());
  EXPECT_EQ(reader.Get_Position(), 5u);
  reader.Seek(2);
  std::string line;
  ASSERT_TRUE(reader.Read_Line(line));
  EXPECT_EQ(line, "cde");
}

TEST(Random_access_file, Gives_The_Mapping_Back_And_Refuses_A_Second_File) {
  Memory_File *const first = new Memory_File(Bytes("abc"));
  // The extra reference keeps the object alive after the reader drops its own, so the count can
  // still be read.
  first->Add_Reference();
  Memory_File *const second = new Memory_File(Bytes("xyz"));
  second->Add_Reference();
  {
    Random_access_file reader;
    ASSERT_TRUE(reader.Open_File(first));
    EXPECT_EQ(first->maps, 1);
    EXPECT_FALSE(reader.Open_File(second));
    // Down from 2: the refused call also used up the reference handed to it.
    EXPECT_EQ(second->Reference_Count(), 1);
    std::wstring name;
    reader.Get_Name(name);
    EXPECT_EQ(name, L"memory");
    EXPECT_EQ(first->Reference_Count(), 2);
  }
  EXPECT_EQ(first->Reference_Count(), 1);
  first->Release();
  second->Release();
}

}  // namespace

}  // namespace random_access_file_test
