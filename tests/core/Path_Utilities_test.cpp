/*
 * Runs the path-text helpers and the host file calls against worked examples under GoogleTest. The
 * TEST cases stay in memory, splitting, searching and converting strings. The TEST_F cases touch
 * the disk: the fixture makes a new temporary directory current, so the relative names they use
 * land there. Many results are cross-checked through POSIX calls or std::filesystem, so that an
 * error shared by two of the tested functions cannot hide itself. Inside a disk test the
 * statements build on each other, and their order matters.
 */
#include "core/Path_Utilities.h"

#include "Build_Version.h"
#include "core/Text_Encoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace path_utilities_test {

namespace {

// A fresh directory, made current for the test and removed afterwards.
class Path_Utilities_Host : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv_paths_XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    // Taken before the switch to root, because TearDown needs it to find the way back.
    previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
  }

  void TearDown() override {
    // Step out before deleting, or the process would be left standing in a directory that no
    // longer exists.
    std::filesystem::current_path(previous);
    // Deleting entries takes write and search permission on the directory that holds them, so the
    // owner's bits are added back first.
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    std::filesystem::remove_all(root);
  }

  // Hands the name's bytes straight to open, with no text conversion, and leaves one byte in the
  // file. A failed ASSERT here returns from this helper but does not stop the calling test.
  static void Write_File(const char *name) {
    const int descriptor = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_NE(descriptor, -1);
    ASSERT_EQ(write(descriptor, "x", 1), 1);
    close(descriptor);
  }

  std::filesystem::path root;
  std::filesystem::path previous;
};

}  // namespace

TEST(Path_Utilities, DirectoryAndLeafParts) {
  struct Case {
    const wchar_t *path;
    const wchar_t *directory;
    const wchar_t *leaf;
  };
  // The split falls at the last backslash, which goes to neither part. A trailing one therefore
  // gives an empty leaf, and "\rest" gives an empty directory, the same as "rest" would.
  const Case cases[] = {
      {L"", L"", L""},
      {L"name.txt", L"", L"name.txt"},
      {L"a\\b\\c.txt", L"a\\b", L"c.txt"},
      {L"a\\b\\", L"a\\b", L""},
      {L"\\rest\\of", L"\\rest", L"of"},
      {L"\\rest", L"", L"rest"},
      {L"a/b", L"", L"a/b"},  // only the backslash separates
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Wide_To_Utf8(c.path));
    EXPECT_EQ(Directory_Part(c.path), c.directory);
    EXPECT_EQ(Leaf_Part(c.path), c.leaf);
  }
}

TEST(Path_Utilities, FindFirstAndLastOf) {
  // The separators sit at 1, 3 and 5, and the last index is 6.
  const std::wstring text = L"a\\b/c\\d";
  const std::wstring set = L"\\/";
  struct Case {
    int32_t position;
    int32_t first;
    int32_t last;
  };
  // The character at the position itself counts, so position 1 finds 1 both ways. From 2 the
  // forward search reaches 3 and the backward one 1. Positions outside the text are drawn in: 100
  // searches back from the end and finds 5, while -1 searches forward from the start and finds 1.
  // A search with nothing left in its direction gives -1.
  const Case cases[] = {
      {0, 1, -1}, {1, 1, 1}, {2, 3, 1}, {4, 5, 3}, {6, -1, 5}, {7, -1, 5}, {100, -1, 5}, {-1, 1, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(Find_First_Of(text, set, c.position), c.first);
    EXPECT_EQ(Find_Last_Of(text, set, c.position), c.last);
  }
  EXPECT_EQ(Find_First_Of(L"", set, 0), -1);
  EXPECT_EQ(Find_Last_Of(L"", set, 0), -1);
  EXPECT_EQ(Find_Last_Of(text, L"", 6), -1);
}

TEST(Path_Utilities, LeafNameTakesTheLaterSeparatorAndCopiesBounded) {
  struct Case {
    const char *path;
    const char *leaf;
  };
  const Case cases[] = {
      {"a/b\\c.txt", "c.txt"}, {"a\\b/c.txt", "c.txt"}, {"plain.txt", "plain.txt"}, {"dir\\", ""}, {"", ""},
  };
  for (const Case &c : cases) {
    char buffer[16];
    // The filler makes a missing terminator show, since a freshly declared array might happen to
    // hold a zero in the right place.
    std::memset(buffer, '#', sizeof buffer);
    Get_Leaf_Name(c.path, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.leaf) << c.path;
  }
  // A name that fills the buffer is not terminated; nothing past it is touched.
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // The size passed is 6 although the array has 8 bytes, so the last two act as a guard. Six
  // letters fit exactly; the ten below are cut to the same six.
  Get_Leaf_Name("x\\abcdef", buffer, 6);
  EXPECT_EQ(std::string(buffer, 8), "abcdef##");
  std::memset(buffer, '#', sizeof buffer);
  Get_Leaf_Name("x\\abcdefghij", buffer, 6);
  EXPECT_EQ(std::string(buffer, 8), "abcdef##");
}

TEST(Path_Utilities, BlanksOutsideQuotesAreRemoved) {
  struct Case {
    const char *text;
    const char *result;
  };
  // The quotes themselves stay. A quote that is never closed protects everything up to the end of
  // the text.
  const Case cases[] = {
      {"a 'b c'\td", "a'b c'd"},
      {" 1, 0, 0, 5 ", "1,0,0,5"},
      {"'open \t quote", "'open \t quote"},
      {"''  ''", "''''"},
      {"", ""},
  };
  for (const Case &c : cases) {
    // The function edits in place, so each literal is first copied to writable memory.
    char text[32];
    std::strcpy(text, c.text);
    Remove_Blanks_Outside_Quotes(text);
    EXPECT_STREQ(text, c.result) << c.text;
  }
  Remove_Blanks_Outside_Quotes(nullptr);
}

TEST(Path_Utilities, AnsiConversionsAreWindows1252AndUntruncated) {
  // Byte 80 tells Windows-1252 from Latin-1: it is the euro sign in the first and a control code
  // in the second.
  EXPECT_EQ(To_Wide_String("caf\xE9 \x80"), L"caf\u00e9 \u20ac");
  EXPECT_EQ(To_Narrow_String(L"caf\u00e9 \u20ac"), "caf\xE9 \x80");
  // One character without a Windows-1252 byte empties the whole result; it is not replaced or
  // skipped.
  EXPECT_EQ(To_Narrow_String(L"no \u4e2d here"), "");
  // Long enough to expose a conversion that goes through a modest fixed-size buffer.
  const std::string longText(3000, 'q');
  EXPECT_EQ(To_Narrow_String(To_Wide_String(longText)), longText);

  wchar_t wide[6];
  EXPECT_TRUE(To_Wide_Buffer("\xE9t\xE9", wide, 6));
  EXPECT_STREQ(wide, L"\u00e9t\u00e9");
  EXPECT_TRUE(To_Wide_Buffer("", wide, 6));
  EXPECT_STREQ(wide, L"");
  // The capacity includes the terminator: six letters need seven places. On this failure the
  // buffer is left as an empty string and not as a cut-off one.
  EXPECT_FALSE(To_Wide_Buffer("sixsix", wide, 6));
  EXPECT_STREQ(wide, L"");
  EXPECT_FALSE(To_Wide_Buffer(nullptr, wide, 6));

  char narrow[8];
  // Success is 0 and failure -1 here, unlike the true and false of To_Wide_Buffer.
  EXPECT_EQ(To_Narrow_Buffer(L"\u20acuro", narrow, sizeof narrow), 0);
  EXPECT_STREQ(narrow, "\x80uro");
  EXPECT_EQ(To_Narrow_Buffer(L"seven77", narrow, 0), 0);  // 0: exactly the text's length + 1
  EXPECT_STREQ(narrow, "seven77");
  // Eight letters and the terminator need nine bytes, one more than there are.
  EXPECT_EQ(To_Narrow_Buffer(L"eight888", narrow, sizeof narrow), -1);
  EXPECT_STREQ(narrow, "");
  EXPECT_EQ(To_Narrow_Buffer(L"\u4e2d", narrow, sizeof narrow), -1);
  EXPECT_EQ(To_Narrow_Buffer(nullptr, narrow, sizeof narrow), -1);
  EXPECT_EQ(To_Narrow_Buffer(L"x", nullptr, 4), -1);
}

TEST_F(Path_Utilities_Host, DirectoriesAndTheCurrentDirectory) {
  EXPECT_TRUE(Host_Create_Directory(L"sub"));
  EXPECT_FALSE(Host_Create_Directory(L"sub"));
  // Missing parents are not created along the way.
  EXPECT_FALSE(Host_Create_Directory(L"missing/sub"));
  Write_File("sub/file");
  EXPECT_FALSE(Host_Remove_Directory(L"sub"));  // not empty

  const std::wstring start = Host_Get_Current_Directory();
  EXPECT_EQ(start, root.wstring());
  ASSERT_TRUE(Host_Set_Current_Directory(L"sub"));
  // Host paths come back with forward slashes, whereas Directory_Part splits at backslashes.
  EXPECT_EQ(Host_Get_Current_Directory(), start + L"/sub");
  EXPECT_FALSE(Host_Set_Current_Directory(L"nowhere"));
  // Back to the start, because the relative names below are meant from there. The file has to go
  // before its directory can.
  ASSERT_TRUE(Host_Set_Current_Directory(start));

  EXPECT_TRUE(Host_Delete_File(L"sub/file"));
  EXPECT_TRUE(Host_Remove_Directory(L"sub"));
  EXPECT_FALSE(Host_Remove_Directory(L"sub"));
}

TEST_F(Path_Utilities_Host, NamesReachTheHostAsUtf8) {
  ASSERT_TRUE(Host_Create_Directory(L"\u00e9t\u00e9 \u4e2d"));
  EXPECT_TRUE(std::filesystem::is_directory("\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD"));
  // Narrow names are ANSI text: byte E9 is U+00E9.
  Write_File("caf\xC3\xA9");
  // The file was created under the UTF-8 bytes C3 A9. Finding it from the single byte E9 shows
  // that the name was read as Windows-1252 and then encoded as UTF-8.
  EXPECT_NE(Get_File_Write_Time("caf\xE9"), 0u);
}

TEST_F(Path_Utilities_Host, CreateFileDispositions) {
  struct Step {
    const char *name;
    uint32_t access;
    Host_File_Disposition disposition;
    bool opens;
  };
  // The rows are a sequence on one file, not independent cases: the first two need it missing, the
  // third creates it, and the rest need it present.
  const Step steps[] = {
      {"open a missing file", HOST_FILE_ACCESS_READ, HOST_FILE_OPEN_EXISTING, false},
      {"truncate a missing file", HOST_FILE_ACCESS_WRITE, HOST_FILE_TRUNCATE_EXISTING, false},
      {"create it", HOST_FILE_ACCESS_READ | HOST_FILE_ACCESS_WRITE, HOST_FILE_CREATE_NEW, true},
      {"create it again", HOST_FILE_ACCESS_WRITE, HOST_FILE_CREATE_NEW, false},
      {"open it", HOST_FILE_ACCESS_READ, HOST_FILE_OPEN_EXISTING, true},
      {"open or create it", HOST_FILE_ACCESS_WRITE, HOST_FILE_OPEN_ALWAYS, true},
      {"replace it", HOST_FILE_ACCESS_WRITE, HOST_FILE_CREATE_ALWAYS, true},
  };
  for (const Step &s : steps) {
    const int descriptor = Host_Create_File(L"f.bin", s.access, s.disposition);
    EXPECT_EQ(descriptor != -1, s.opens) << s.name;
    if (descriptor != -1) {
      // Close-on-exec keeps the descriptor from leaking into programs started later.
      EXPECT_EQ(fcntl(descriptor, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
      close(descriptor);
    }
  }
  // Write access really writes; read access alone does not.
  const int writer = Host_Create_File(L"f.bin", HOST_FILE_ACCESS_WRITE, HOST_FILE_TRUNCATE_EXISTING);
  ASSERT_NE(writer, -1);
  EXPECT_EQ(write(writer, "abc", 3), 3);
  close(writer);
  const int reader = Host_Create_File(L"f.bin", HOST_FILE_ACCESS_READ, HOST_FILE_OPEN_EXISTING);
  ASSERT_NE(reader, -1);
  EXPECT_EQ(write(reader, "x", 1), -1);
  close(reader);
  EXPECT_EQ(std::filesystem::file_size("f.bin"), 3u);

  ASSERT_TRUE(Host_Create_Directory(L"dir"));
  // A plain read-only open succeeds on a directory under Linux, so the refusal has to come from
  // the function itself.
  EXPECT_EQ(Host_Create_File(L"dir", HOST_FILE_ACCESS_READ, HOST_FILE_OPEN_EXISTING), -1);
}

TEST_F(Path_Utilities_Host, FifosAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  // Without a writer at the other end, a waiting open would never return.
  EXPECT_EQ(Host_Create_File(L"pipe", HOST_FILE_ACCESS_READ, HOST_FILE_OPEN_EXISTING), -1);
  // The time of a FIFO can still be had, again without waiting for a writer.
  EXPECT_NE(Get_File_Write_Time("pipe"), 0u);

  Write_File("plain");
  const int descriptor = Host_Create_File(L"plain", HOST_FILE_ACCESS_READ, HOST_FILE_OPEN_EXISTING);
  ASSERT_NE(descriptor, -1);
  // Non-blocking mode may serve to avoid the wait on a FIFO, but it must not remain set on the
  // descriptor the caller receives.
  EXPECT_EQ(fcntl(descriptor, F_GETFL) & O_NONBLOCK, 0);
  close(descriptor);
}

TEST_F(Path_Utilities_Host, AttributesMapToPermissions) {
  Write_File("file");
  ASSERT_TRUE(Host_Create_Directory(L"dir"));
  EXPECT_EQ(Host_Get_File_Attributes(L"missing"), HOST_FILE_ATTRIBUTES_INVALID);
  EXPECT_EQ(Host_Get_File_Attributes(L"file"), 0u);
  EXPECT_EQ(Host_Get_File_Attributes(L"dir"), HOST_FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(Host_Set_File_Attributes(L"missing", 0));

  ASSERT_TRUE(Host_Set_File_Attributes(L"file", HOST_FILE_ATTRIBUTE_READ_ONLY));
  EXPECT_EQ(Host_Get_File_Attributes(L"file"), HOST_FILE_ATTRIBUTE_READ_ONLY);
  struct stat status;
  ASSERT_EQ(stat("file", &status), 0);
  // Read-only takes the write bit from owner, group and others alike.
  EXPECT_EQ(status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u);
  // POSIX unlink looks at the directory's permissions and not the file's, so this refusal is the
  // function's own doing.
  EXPECT_FALSE(Host_Delete_File(L"file"));  // read-only files must be cleared first
  EXPECT_TRUE(std::filesystem::exists("file"));

  // Clearing the bit and reading back gives what was set.
  const uint32_t cleared = Host_Get_File_Attributes(L"file") & ~HOST_FILE_ATTRIBUTE_READ_ONLY;
  ASSERT_TRUE(Host_Set_File_Attributes(L"file", cleared));
  EXPECT_EQ(Host_Get_File_Attributes(L"file"), cleared);
  EXPECT_TRUE(Host_Delete_File(L"file"));
  EXPECT_FALSE(Host_Delete_File(L"file"));
  EXPECT_FALSE(Host_Delete_File(L"dir"));
}

TEST_F(Path_Utilities_Host, MoveNeverReplaces) {
  Write_File("a");
  Write_File("b");
  // POSIX rename would silently replace b, so the existing target has to be detected.
  EXPECT_FALSE(Host_Move_File(L"a", L"b"));
  EXPECT_TRUE(std::filesystem::exists("a"));
  EXPECT_TRUE(Host_Move_File(L"a", L"c"));
  EXPECT_FALSE(std::filesystem::exists("a"));
  EXPECT_TRUE(std::filesystem::exists("c"));
  EXPECT_FALSE(Host_Move_File(L"missing", L"d"));
}

TEST_F(Path_Utilities_Host, WriteTimeIsAFileTime) {
  Write_File("dated");
  // 2000-01-01 00:00:00 UTC is 125911584000000000 ticks after 1601.
  const struct timespec times[2] = {{946684800, 123456789}, {946684800, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, "dated", times, 0), 0);
  // A tick is 100 nanoseconds: 123456789 ns make 1234567 whole ticks, and the remaining 89 ns are
  // dropped.
  EXPECT_EQ(Get_File_Write_Time("dated"), 125911584000000000ull + 1234567);
  EXPECT_EQ(Get_File_Write_Time("missing"), 0u);
  EXPECT_EQ(Get_File_Write_Time(nullptr), 0u);
}

TEST_F(Path_Utilities_Host, ExeVersionIsTheBuildVersion) {
  Write_File("game");
  char buffer[64];
  // The file holds just the letter x, so the version cannot have been read from it; the file
  // merely has to exist.
  ASSERT_EQ(Get_Exe_File_Version("game", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, QV_VERSION_STRING);
  EXPECT_EQ(Get_Exe_File_Version("missing", buffer, sizeof buffer), -1);
  char tight[2] = {'#', '#'};
  // Too small a buffer still counts as success, but the byte after the stated size must stay
  // untouched.
  ASSERT_EQ(Get_Exe_File_Version("game", tight, 1), 0);
  EXPECT_EQ(tight[1], '#');
}

}  // namespace path_utilities_test
