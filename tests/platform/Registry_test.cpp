/*
 * Exercises a registry store both in memory and on disk: values are set or parsed from text,
 * queried by key path, name and type, then serialised or saved and read again. Tests that need a
 * file use a fixture that gives each its own temporary folder, while the plain tests use a
 * registry without a path. Much of the work is on damaged input, where a load must report the
 * damage, keep the lines it could read, and have the next save set the old file aside. The last
 * test changes the environment of the whole process, so it has to put it back.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace registry_test {

using namespace platform;

namespace {

const std::string KEY = "Software\\Pelmarsh\\Quellvane\\Renderer";

class Registry_File : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the folders of one run apart, so no test finds files that another has
    // left.
    folder = std::filesystem::temp_directory_path() /
             ("qv_registry_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // TearDown does not run when the process dies, so an earlier folder may still be there. A
    // leftover ".bad" file would shift the numbers that the kept-file tests expect.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Only the name is set here. The file itself does not exist until a test writes it or a
    // registry saves it.
    path = (folder / "registry.txt").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void Write_File(const std::string &text) const {
    // Binary mode keeps the line ends exactly as the caller gave them. Opening drops any older
    // contents, and the stream closes on return, so a registry loaded next sees the whole text.
    std::ofstream out(path, std::ios::binary);
    out << text;
  }

  static std::string Read_File(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    // Stream-buffer iterators skip no white space, so the result is the file byte for byte. A file
    // that cannot be opened gives an empty string, which then fails the comparison with the
    // expected text.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::filesystem::path folder;
  std::string path;
};

TEST_F(Registry_File, Values_Survive_A_Save_And_Load) {
  Registry written(path);
  ASSERT_TRUE(written.Set_Dword(KEY, "fullscreen", 0xFFFFFFFFu));
  ASSERT_TRUE(written.Set_String(KEY, "prefered_device", "Café 100% = fast\nsecond\tline"));
  // The name holds both characters that have a meaning in the file: '=' splits name from value and
  // '%' starts an escape. Unless the name is escaped as well as the value, the line would be split
  // at the wrong place.
  ASSERT_TRUE(written.Set_String(KEY, "odd=name%", ""));
  ASSERT_TRUE(written.Set_Dword("Software\\Other", "x", 7));
  ASSERT_TRUE(written.Save());
  // Save goes through a neighbouring file whose name ends in the process id, and after a
  // successful save none may be left behind.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp" + std::to_string(getpid())));

  Registry read(path);
  ASSERT_EQ(Registry_Load_Result::Loaded, read.Load()) << read.Load_Error();
  uint32_t number = 0;
  std::string text;
  EXPECT_TRUE(read.Query_Dword(KEY, "fullscreen", number));
  EXPECT_EQ(0xFFFFFFFFu, number);
  // Paths and names are found whatever the case of their letters.
  EXPECT_TRUE(read.Query_String("software\\PELMARSH\\quellvane\\renderer", "PREFERED_DEVICE", text));
  EXPECT_EQ("Café 100% = fast\nsecond\tline", text);
  EXPECT_TRUE(read.Query_String(KEY, "odd=name%", text));
  EXPECT_EQ("", text);
  EXPECT_TRUE(read.Query_Dword("Software\\Other", "x", number));
  EXPECT_EQ(7u, number);
  // Equal text on both sides shows that loading neither lost nor added a value, beyond the ones
  // queried above.
  EXPECT_EQ(written.Serialise(), read.Serialise());
}

TEST(Registry, Typed_Queries_Miss_Values_Of_The_Other_Type) {
  Registry registry;
  registry.Set_Dword(KEY, "a", 1);
  registry.Set_String(KEY, "b", "1");
  uint32_t number = 0;
  std::string text;
  EXPECT_FALSE(registry.Query_String(KEY, "a", text));
  EXPECT_FALSE(registry.Query_Dword(KEY, "b", number));
  EXPECT_FALSE(registry.Query_Dword(KEY, "missing", number));
  // "Software" is only the front part of KEY's path. A value belongs to its full path and is not
  // found through a parent.
  EXPECT_FALSE(registry.Query_Dword("Software", "a", number));
  // Setting a value of the other type replaces it.
  registry.Set_String(KEY, "a", "now text");
  EXPECT_TRUE(registry.Query_String(KEY, "a", text));
  EXPECT_FALSE(registry.Query_Dword(KEY, "a", number));
  // An empty key path is refused, and the Save that follows fails because this registry was made
  // without a file path.
  EXPECT_FALSE(registry.Set_Dword("", "a", 1));
  EXPECT_FALSE(registry.Save());
}

TEST(Registry, Hand_Written_File_Is_Read) {
  Registry registry;
  // The text shows what the reader tolerates: a comment before the format line, blank lines,
  // escapes with small hex letters, and a last line without a line break. In the string, "%25"
  // becomes '%' and "%0a" a line feed, while the spaces around them stay.
  ASSERT_TRUE(registry.Parse(
      "# settings\n"
      "quellvane-registry 1\n"
      "\n"
      "key Software\\Pelmarsh\\Quellvane\\Renderer\n"
      "dword default_screen_width=1024\n"
      "string prefered_driver=HAL %25 %0a\n"
      "end"));
  uint32_t number = 0;
  std::string text;
  EXPECT_TRUE(registry.Query_Dword(KEY, "default_screen_width", number));
  EXPECT_EQ(1024u, number);
  EXPECT_TRUE(registry.Query_String(KEY, "prefered_driver", text));
  EXPECT_EQ("HAL % \n", text);
}

TEST_F(Registry_File, Crlf_And_Lf_Line_Ends_Read_Alike_And_Save_Writes_Lf) {
  const std::string lines[] = {"# settings", "quellvane-registry 1", "", "key " + KEY,
                               "string prefered_driver=HAL%0D", "dword vsync=1", "end"};
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    std::string text;
    for (const std::string &line : lines) {
      text += line + lineEnd;
    }
    // The save at the end of the first round leaves line feeds in the file, so each round writes
    // its own text again before loading.
    Write_File(text);
    Registry registry(path);
    ASSERT_EQ(Registry_Load_Result::Loaded, registry.Load()) << registry.Load_Error();
    uint32_t number = 0;
    std::string driver;
    EXPECT_TRUE(registry.Query_Dword(KEY, "vsync", number));
    EXPECT_EQ(1u, number);
    // An escaped carriage return is the value's own and stays.
    EXPECT_TRUE(registry.Query_String(KEY, "prefered_driver", driver));
    EXPECT_EQ("HAL\r", driver);

    ASSERT_TRUE(registry.Save());
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The comment and the blank line are gone because Save writes out the stored values, not the
    // text that was read. The carriage return goes back to its escape, so it cannot be mistaken
    // for part of a line end.
    EXPECT_EQ("quellvane-registry 1\nkey " + KEY + "\nstring prefered_driver=HAL%0D\ndword vsync=1\nend\n", saved);
  }
}

TEST(Registry, Binary_Values_Are_Written_As_Hex_Bytes_And_Read_Back) {
  Registry registry;
  // The length is given because a string made from the literal alone would stop at the first zero
  // byte. The four bytes 61 00 62 00 become the eight digits "61006200".
  ASSERT_TRUE(registry.Set_Binary("K", "Active User Profile", std::string("a\0b\0", 4)));
  ASSERT_TRUE(registry.Set_Binary("K", "empty", std::string()));
  ASSERT_TRUE(registry.Set_Binary("K", "high", std::string("\xFF\x0A", 2)));
  const std::string text = registry.Serialise();
  EXPECT_NE(std::string::npos, text.find("binary Active User Profile=61006200\n"));
  EXPECT_NE(std::string::npos, text.find("binary empty=\n"));
  EXPECT_NE(std::string::npos, text.find("binary high=FF0A\n"));

  Registry read;
  ASSERT_TRUE(read.Parse(text)) << read.Load_Error();
  std::string bytes;
  EXPECT_TRUE(read.Query_Binary("K", "Active User Profile", bytes));
  EXPECT_EQ(std::string("a\0b\0", 4), bytes);
  EXPECT_TRUE(read.Query_Binary("K", "empty", bytes));
  EXPECT_TRUE(bytes.empty());
  // Parsing into the same registry again replaces what it held. Small hex digits are accepted here
  // although Serialise writes capitals.
  EXPECT_TRUE(read.Parse("quellvane-registry 1\nkey K\nbinary high=ff0a\nend\n"));
  EXPECT_TRUE(read.Query_Binary("K", "high", bytes));
  EXPECT_EQ(std::string("\xFF\x0A", 2), bytes);
  // A binary value is neither a text nor a number.
  std::string textValue;
  uint32_t number = 0;
  EXPECT_FALSE(read.Query_String("K", "high", textValue));
  EXPECT_FALSE(read.Query_Dword("K", "high", number));
}

TEST(Registry, Malformed_Lines_Are_Skipped_By_Number_And_The_Good_Ones_Kept) {
  const std::string head = "quellvane-registry 1\nkey K\ndword good=1\n";
  // Each case gives its text, the line numbers that must be reported, counted from 1, and whether
  // "good" must still be readable. An empty list with a failed parse means that no single line is
  // at fault: the format line or the end line is missing.
  const struct {
    const char *what;
    std::string text;
    std::vector<uint32_t> badLines;
    bool good;
  } cases[] = {
      {"empty", "", {}, false},
      {"no format line", "key K\ndword good=1\nend\n", {}, true},
      {"other format", "quellvane-registry 2\nkey K\ndword good=1\nend\n", {1}, true},
      {"cut short", head, {}, true},
      {"cut inside a line", head + "dwo", {4}, true},
      {"value before a key", "quellvane-registry 1\ndword a=1\nkey K\ndword good=1\nend\n", {2}, true},
      // The values of a key that cannot be read must not land in the key before.
      {"empty key", head + "key \ndword a=1\nend\n", {4, 5}, true},
      {"key escape not hex", head + "key L%zz\ndword a=1\nkey K\ndword b=1\nend\n", {4, 5}, true},
      {"dword too large", head + "dword a=4294967296\nend\n", {4}, true},
      {"dword not a number", head + "dword a=-1\nend\n", {4}, true},
      {"dword empty", head + "dword a=\nend\n", {4}, true},
      {"no equals", head + "string a\nend\n", {4}, true},
      {"escape cut short", head + "string a=%4\nend\n", {4}, true},
      {"escape not hex", head + "string a=%zz\nend\n", {4}, true},
      {"unknown entry", head + "qword a=00\nend\n", {4}, true},
      {"binary odd digits", head + "binary a=610\nend\n", {4}, true},
      {"binary not hex", head + "binary a=6g\nend\n", {4}, true},
      {"binary no equals", head + "binary a\nend\n", {4}, true},
      {"text after end", head + "end\ndword a=1\n", {5}, true},
  };
  for (const auto &c : cases) {
    Registry registry;
    // Set before parsing to show that even a failed parse clears what the registry held.
    registry.Set_Dword("K", "kept", 1);
    EXPECT_FALSE(registry.Parse(c.text)) << c.what;
    EXPECT_EQ(c.badLines, registry.Bad_Lines()) << c.what;
    for (const uint32_t line : c.badLines) {
      EXPECT_NE(std::string::npos, registry.Load_Error().find(std::to_string(line))) << c.what;
    }
    uint32_t number = 0;
    EXPECT_FALSE(registry.Query_Dword("K", "kept", number)) << c.what << ": parsing replaces the contents";
    // No case may yield "a". Its line is malformed, has no readable key above it, or comes after
    // the end line, as in the last case, where "a=1" would be valid elsewhere.
    EXPECT_FALSE(registry.Query_Dword("K", "a", number)) << c.what;
    EXPECT_EQ(c.good, registry.Query_Dword("K", "good", number)) << c.what;
    // Only one case holds a "b", placed under a good key line that follows an unreadable one, so
    // reading must pick up again there. Making a std::string of the name compares the text and not
    // the pointers.
    EXPECT_EQ(c.what != std::string("key escape not hex"), !registry.Query_Dword("K", "b", number)) << c.what;
  }
}

TEST(Registry, The_Error_Names_Five_Bad_Lines_And_Counts_The_Rest) {
  const std::string head = "quellvane-registry 1\nkey K\n";
  Registry registry;
  EXPECT_FALSE(registry.Parse(head + "x\nx\nx\nx\nx\nend\n"));
  EXPECT_EQ("bad lines 3, 4, 5, 6, 7 (the other lines were read)", registry.Load_Error());
  EXPECT_FALSE(registry.Parse(head + "x\nx\nx\nx\nx\nx\n"));
  EXPECT_EQ("bad lines 3, 4, 5, 6, 7 and 1 more, no end line (the other lines were read)", registry.Load_Error());
}

TEST_F(Registry_File, Truncated_File_Loads_As_Corrupt_With_Its_Whole_Lines) {
  Registry good(path);
  good.Set_Dword(KEY, "vsync", 1);
  good.Set_String(KEY, "prefered_driver", "HAL");
  ASSERT_TRUE(good.Save());
  const std::string full = good.Serialise();
  // The offset just past the value's last digit, before its line break. From that cut onwards the
  // line is complete and must be read.
  const size_t vsyncEnd = full.find("dword vsync=1") + std::string("dword vsync=1").size();
  // The loop stops before the cut that removes only the last line break, because a file ending in
  // "end" without one is still whole. The longest text tried ends in "en". Cuts between whole
  // lines leave no bad line, so there the missing end line alone gives the damage away.
  for (size_t cut = 0; cut + 1 < full.size(); ++cut) {
    Write_File(full.substr(0, cut));
    Registry registry(path);
    EXPECT_EQ(Registry_Load_Result::Corrupt, registry.Load()) << "cut at " << cut;
    uint32_t number = 0;
    EXPECT_EQ(cut >= vsyncEnd, registry.Query_Dword(KEY, "vsync", number)) << "cut at " << cut;
  }
}

TEST_F(Registry_File, A_File_Over_The_Size_Limit_Is_Not_Read) {
  Registry good(path);
  good.Set_Dword(KEY, "vsync", 1);
  const std::string full = good.Serialise();
  // Takes off the closing "end\n", four characters, so that filler can be put in front of a new
  // end line.
  const std::string body = full.substr(0, full.size() - 4);
  for (const uint32_t size : {Registry::MAX_FILE_SIZE, Registry::MAX_FILE_SIZE + 1}) {
    // One long comment line pads the file to the exact size; the 5 taken off makes room for
    // "\nend\n". The contents stay valid at both sizes, so only the size can decide the result.
    Write_File(body + std::string(size - body.size() - 5, '#') + "\nend\n");
    ASSERT_EQ(size, std::filesystem::file_size(path));
    Registry registry(path);
    const bool fits = size == Registry::MAX_FILE_SIZE;
    EXPECT_EQ(fits ? Registry_Load_Result::Loaded : Registry_Load_Result::Corrupt, registry.Load()) << size;
    uint32_t number = 0;
    // Unlike a file with bad lines, one over the limit gives no values at all, not even the good
    // ones at its start.
    EXPECT_EQ(fits, registry.Query_Dword(KEY, "vsync", number)) << size;
  }
}

TEST_F(Registry_File, A_File_Not_Read_Whole_Is_Kept_Beside_The_First_Save) {
  // Damaged in two ways: the last number is empty and there is no end line. The vsync line is
  // whole and must survive into the saved file.
  const std::string damaged = "quellvane-registry 1\nkey " + KEY + "\ndword vsync=1\ndword broken=\n";
  Write_File(damaged);
  Registry registry(path);
  ASSERT_EQ(Registry_Load_Result::Corrupt, registry.Load());
  registry.Set_Dword(KEY, "fullscreen", 0);
  ASSERT_TRUE(registry.Save());
  EXPECT_EQ(path + ".bad", registry.Kept_File());
  EXPECT_EQ(damaged, Read_File(path + ".bad"));
  Registry saved(path);
  ASSERT_EQ(Registry_Load_Result::Loaded, saved.Load()) << saved.Load_Error();
  // Starts at a value that neither query expects, so a query that left it untouched could not
  // pass.
  uint32_t number = 7;
  EXPECT_TRUE(saved.Query_Dword(KEY, "vsync", number));
  EXPECT_EQ(1u, number);
  EXPECT_TRUE(saved.Query_Dword(KEY, "fullscreen", number));
  EXPECT_EQ(0u, number);

  // The file is the registry's own now: later saves replace it outright.
  ASSERT_TRUE(registry.Save());
  // Kept_File speaks of the latest save only, so it is empty again after a save that set nothing
  // aside.
  EXPECT_EQ("", registry.Kept_File());
  EXPECT_FALSE(std::filesystem::exists(path + ".bad2"));

  // A registry that never read the file keeps it too, under the next free name.
  Write_File(damaged);
  // Load is left out on purpose: the registry knows nothing of the file's contents and so must not
  // overwrite them. As ".bad" is taken, the copy goes to ".bad2".
  Registry unread(path);
  unread.Set_Dword(KEY, "vsync", 0);
  ASSERT_TRUE(unread.Save());
  EXPECT_EQ(path + ".bad2", unread.Kept_File());
  EXPECT_EQ(damaged, Read_File(path + ".bad2"));
}

TEST_F(Registry_File, With_Every_Kept_Name_Taken_The_Save_Fails_And_The_File_Stays) {
  const std::string damaged = "quellvane-registry 1\nkey " + KEY + "\ndword vsync=1\n";
  Write_File(damaged);
  std::ofstream(path + ".bad") << "older";
  // The first kept name has no number and the next is ".bad2", so stopping below MAX_KEPT_FILES
  // leaves exactly one name free, the highest.
  for (int32_t number = 2; number < Registry::MAX_KEPT_FILES; ++number) {
    std::ofstream(path + ".bad" + std::to_string(number)) << "older";
  }
  Registry last(path);
  last.Load();
  ASSERT_TRUE(last.Save());
  const std::string lastName = path + ".bad" + std::to_string(Registry::MAX_KEPT_FILES);
  EXPECT_EQ(lastName, last.Kept_File());
  EXPECT_EQ(damaged, Read_File(lastName));

  // The save above replaced the file with a valid one, so the damage is written again, this time
  // with no name left to keep it under.
  Write_File(damaged);
  Registry none(path);
  none.Load();
  none.Set_Dword(KEY, "vsync", 0);
  // Save gives up rather than lose the unread text: neither the file itself nor an older kept copy
  // may be overwritten.
  EXPECT_FALSE(none.Save());
  EXPECT_EQ(damaged, Read_File(path));
  EXPECT_EQ("older", Read_File(path + ".bad"));
}

TEST_F(Registry_File, Missing_File_Loads_Empty_And_Save_Creates_Its_Folder) {
  const std::string nested = (folder / "a" / "b" / "registry.txt").string();
  Registry registry(nested);
  EXPECT_EQ(Registry_Load_Result::No_File, registry.Load());
  registry.Set_Dword(KEY, "vsync", 1);
  ASSERT_TRUE(registry.Save());
  EXPECT_EQ("", registry.Kept_File()) << "there was nothing to keep";
  Registry again(nested);
  EXPECT_EQ(Registry_Load_Result::Loaded, again.Load());

  // A save that cannot write its temporary file leaves the old file as it was.
  const std::string before = again.Serialise();
  // A folder takes the name of the temporary file, and the "x" inside stops it from being removed
  // like an empty one. Save then cannot create its file and must fail before it touches the old
  // one.
  std::filesystem::create_directories(std::filesystem::path(nested + ".tmp" + std::to_string(getpid())) / "x");
  again.Set_Dword(KEY, "vsync", 0);
  EXPECT_FALSE(again.Save());
  Registry after(nested);
  EXPECT_EQ(Registry_Load_Result::Loaded, after.Load());
  EXPECT_EQ(before, after.Serialise());
}

TEST(Registry, Directory_Follows_The_Environment) {
  const char *names[] = {"QUELLVANE_CONFIG_DIR", "XDG_CONFIG_HOME", "HOME"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char *value = std::getenv(names[i]);
    // Whether the variable was set is noted apart from its text, since an unset variable and an
    // empty one must be restored differently. The text is copied because setenv may invalidate the
    // pointer from getenv.
    had[i] = value != nullptr;
    saved[i] = had[i] ? value : "";
  }
  // A null means unset. The rows show the order of choice: the program's own variable, then the
  // XDG folder, then the home folder. An empty variable counts as unset, and a relative XDG path
  // is passed over.
  const struct {
    const char *override_;
    const char *xdg;
    const char *home;
    const char *expected;
  } cases[] = {
      {"/tmp/qv", "/x", "/h", "/tmp/qv"},
      {nullptr, "/x", "/h", "/x/quellvane"},
      {"", "/x", "/h", "/x/quellvane"},
      {nullptr, "relative", "/h", "/h/.config/quellvane"},
      {nullptr, nullptr, "/h", "/h/.config/quellvane"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const auto &c : cases) {
    const char *values[] = {c.override_, c.xdg, c.home};
    for (int i = 0; i < 3; ++i) {
      if (values[i] == nullptr) {
        unsetenv(names[i]);
      } else {
        setenv(names[i], values[i], 1);
      }
    }
    EXPECT_EQ(c.expected, Registry_Directory());
    // Without a folder the file path must be empty too, and not "/registry.txt" at the root of the
    // file system.
    EXPECT_EQ(std::string(c.expected).empty() ? "" : std::string(c.expected) + "/registry.txt",
              Registry_File_Path());
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      setenv(names[i], saved[i].c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

}  // namespace

}  // namespace registry_test
