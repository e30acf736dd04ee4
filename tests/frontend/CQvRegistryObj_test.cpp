/*
 * Checks how the settings object reads, creates and converts values in a registry store, and what
 * ends up in the store's file. Each test builds a store, often puts values into it by hand, then
 * constructs the settings object over it; construction reads the known settings and creates the
 * missing ones. Results are checked both through the settings object and by querying the store
 * directly, and two tests load the file again into a second store. The file lies in a temporary
 * folder of the test's own. The store must outlive the settings object, which works on it by
 * reference.
 */
#include "frontend/CQvRegistryObj.h"

#include "core/Diagnostic_Trace.h"
#include "platform/Registry.h"
#include "sound/Sound_Switches.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cqvregistryobj_test {

namespace {

const std::string KEY = "Software\\Pelmarsh\\Quellvane";
// Spelled out rather than built with Key_Path, so that a mistake there cannot hide in the expected
// value.
const std::string NETWORK_KEY = "Software\\Pelmarsh\\Quellvane\\Network";

class Settings_Store : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // files.
    folder = std::filesystem::temp_directory_path() /
             ("qv_settings_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left a folder behind. The folder is only
    // removed here, not created.
    std::filesystem::remove_all(folder);
    path = (folder / "registry.txt").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Numbers are stored as unsigned 32-bit values, and the cast brings back the sign: a stored
  // 4294966296 is -1000.
  int32_t Stored_Number(const platform::Registry &store, const std::string &key, const std::string &name) {
    // A preset that no test expects, so a failed query cannot pass for a stored value.
    uint32_t value = 0xDEADBEEF;
    EXPECT_TRUE(store.Query_Dword(key, name, value)) << name;
    return static_cast<int32_t>(value);
  }

  std::filesystem::path folder;
  std::string path;
};

TEST_F(Settings_Store, A_Fresh_Store_Gets_Every_Default_Once_And_Keeps_Later_Changes) {
  const struct {
    const std::string &key;
    const char *name;
    int32_t value;
  } defaults[] = {
      {KEY, "Fx_Volume", -1000},  {KEY, "Music_Volume", -1000},      {KEY, "Play3DSound", 1},
      {KEY, "PlaySounds", 1},     {KEY, "PlayMusic", 1},             {NETWORK_KEY, "Dedicated", 0},
      {NETWORK_KEY, "MaxPlayers", 2},
  };
  {
    platform::Registry store(path);
    CQvRegistryObj settings(store);
    settings.musicVolume = -2500;
    // Changing the field alone does not reach the store; the number has to be written as well.
    settings.WriteNumber("", "Music_Volume", settings.musicVolume);
  }
  // Read from the saved file: the defaults were created once, and a value
  // that exists is read, not reset.
  platform::Registry saved(path);
  ASSERT_EQ(platform::Registry_Load_Result::Loaded, saved.Load());
  for (const auto &d : defaults) {
    // Music_Volume is the one value changed after creation, so it must come back as -2500 while
    // the others still hold their defaults.
    const int32_t expected = std::string(d.name) == "Music_Volume" ? -2500 : d.value;
    EXPECT_EQ(expected, Stored_Number(saved, d.key, d.name)) << d.name;
  }
  CQvRegistryObj again(saved);
  EXPECT_EQ(-2500, again.musicVolume);
  EXPECT_EQ(-1000, again.fxVolume);
  EXPECT_EQ(2, again.maxPlayers);
}

// Start-up creates every missing setting and saves at once: a damaged file
// must not come back holding only the defaults.
TEST_F(Settings_Store, A_Damaged_File_Keeps_Its_Good_Settings_And_Its_Old_Bytes_At_The_First_Save) {
  // The fourth line has a word where a number belongs; the lines around it are good. 4294964796 is
  // 2^32 - 2500, so it reads as -2500, and the last line holds "AB" as two-byte characters, low
  // byte first.
  const std::string damaged = "quellvane-registry 1\nkey " + KEY + "\ndword Music_Volume=4294964796\n" +
                              "dword Fx_Volume=loud\nbinary Active User Profile=41004200\n";
  // An output stream does not create folders, and SetUp leaves this one missing.
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // Load reads it.
  std::ofstream(path, std::ios::binary) << damaged;
  platform::Registry store(path);
  ASSERT_EQ(platform::Registry_Load_Result::Corrupt, store.Load());
  std::string traced;
  // The sink writes into a local string, so the previous one is put back before that string goes
  // out of scope.
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traced](const std::string &text) { traced += text; });
  {
    CQvRegistryObj settings(store);
    EXPECT_EQ(-2500, settings.musicVolume);
    EXPECT_EQ(-1000, settings.fxVolume);
    std::wstring profile;
    EXPECT_EQ(0, settings.ReadString("", "Active User Profile", profile));
    EXPECT_EQ(L"AB", profile);
  }
  Set_Diagnostic_Sink(previous);
  EXPECT_NE(std::string::npos, traced.find("bad line 4")) << traced;
  EXPECT_NE(std::string::npos, traced.find("registry.txt.bad")) << traced;
  // The copy beside the file must match byte for byte, including the bad line, which the newly
  // saved file no longer has.
  std::ifstream kept(path + ".bad", std::ios::binary);
  EXPECT_EQ(damaged, std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()));
  platform::Registry saved(path);
  ASSERT_EQ(platform::Registry_Load_Result::Loaded, saved.Load());
  EXPECT_EQ(-2500, Stored_Number(saved, KEY, "Music_Volume"));
  EXPECT_EQ(-1000, Stored_Number(saved, KEY, "Fx_Volume"));
  EXPECT_EQ(2, Stored_Number(saved, NETWORK_KEY, "MaxPlayers"));
}

TEST_F(Settings_Store, Stored_Numbers_Are_Read_Into_The_Fields) {
  platform::Registry store(path);
  store.Set_Dword(KEY, "PlayMusic", 0);
  store.Set_Dword(NETWORK_KEY, "MaxPlayers", 5);
  // Stored as 4294957296 and read back as -10000.
  store.Set_Dword(KEY, "Fx_Volume", static_cast<uint32_t>(-10000));
  CQvRegistryObj settings(store);
  EXPECT_EQ(0, settings.playMusic);
  EXPECT_EQ(5, settings.maxPlayers);
  EXPECT_EQ(-10000, settings.fxVolume);
  // The music switch everyone asks is the live setting.
  EXPECT_FALSE(Sound_Switches::Music_On());
  // Only the field changes here and nothing is written, so the switch must be reading the settings
  // object rather than the store.
  settings.playMusic = 1;
  EXPECT_TRUE(Sound_Switches::Music_On());
}

// Each character takes two bytes, low byte first: U+20AC becomes AC 20. The expected strings are
// given with their length, because a plain literal would end at its first zero byte. The empty
// text is stored as a value of no bytes and still reads with result 0.
TEST_F(Settings_Store, Texts_Are_Stored_As_Utf16le_Bytes_Without_Terminator) {
  platform::Registry store(path);
  CQvRegistryObj settings(store);
  const struct {
    const wchar_t *text;
    std::string bytes;
  } cases[] = {
      {L"ab", std::string("a\0b\0", 4)},
      {L"", std::string()},
      {L"\u00e9\u20ac", std::string("\xE9\x00\xAC\x20", 4)},
  };
  for (const auto &c : cases) {
    settings.WriteString("", "Active User Profile", c.text);
    std::string bytes;
    ASSERT_TRUE(store.Query_Binary(KEY, "Active User Profile", bytes));
    EXPECT_EQ(c.bytes, bytes);
    std::wstring read = L"preset";
    EXPECT_EQ(0, settings.ReadString("", "Active User Profile", read));
    EXPECT_EQ(std::wstring(c.text), read);
  }
}

// The first read returns -1, clears the caller's text and creates an empty value. The second read
// finds that value, so the same empty text now comes with 0.
TEST_F(Settings_Store, A_Text_Never_Written_Reads_Empty_As_Minus_One_And_Is_Created_Empty) {
  platform::Registry store(path);
  CQvRegistryObj settings(store);
  std::wstring name = L"preset";
  EXPECT_EQ(-1, settings.ReadString(CQvRegistryObj::NETWORK, "PlayerName", name));
  EXPECT_TRUE(name.empty());
  std::string bytes = "x";
  ASSERT_TRUE(store.Query_Binary(NETWORK_KEY, "PlayerName", bytes));
  EXPECT_TRUE(bytes.empty());
  name = L"preset";
  EXPECT_EQ(0, settings.ReadString(CQvRegistryObj::NETWORK, "PlayerName", name));
  EXPECT_TRUE(name.empty());
}

TEST_F(Settings_Store, Stored_Texts_Drop_An_Odd_Byte_And_Keep_At_Most_259_Characters) {
  platform::Registry store(path);
  CQvRegistryObj settings(store);
  std::wstring text;
  // Three bytes hold one whole character and half of another; the half is dropped.
  store.Set_Binary(KEY, "LastMapName", std::string("a\0b", 3));
  EXPECT_EQ(0, settings.ReadString("", "LastMapName", text));
  EXPECT_EQ(L"a", text);
  // The lengths lie at the limit, one past it and far past it: 259 comes back whole, 260 and 1000
  // come back as 259.
  for (const size_t length : {259u, 260u, 1000u}) {
    settings.WriteString("", "LastMapName", std::wstring(length, L'x'));
    EXPECT_EQ(0, settings.ReadString("", "LastMapName", text));
    EXPECT_EQ(std::min<size_t>(length, 259u), text.size()) << length;
  }
}

// A value of the other type, written by hand: read when it converts,
// else kept under a name of its own and the default used.
TEST_F(Settings_Store, Values_Of_The_Other_Type_Are_Converted_Or_Kept_Aside) {
  platform::Registry store(path);
  // The text is UTF-8, where the last character takes two bytes. After the read the store holds it
  // as binary, six bytes for three characters.
  store.Set_String(NETWORK_KEY, "PlayerName", "Ad\xC3\xA9");
  store.Set_Dword(KEY, "LastMapName", 7);
  CQvRegistryObj settings(store);
  std::wstring text;
  EXPECT_EQ(0, settings.ReadString(CQvRegistryObj::NETWORK, "PlayerName", text));
  EXPECT_EQ(L"Ad\u00e9", text);
  std::string bytes;
  EXPECT_TRUE(store.Query_Binary(NETWORK_KEY, "PlayerName", bytes));
  EXPECT_EQ(std::string("A\0d\0\xE9\0", 6), bytes);

  text = L"preset";
  EXPECT_EQ(-1, settings.ReadString("", "LastMapName", text));
  EXPECT_TRUE(text.empty());
  // A number is not turned into a text: the 7 moves to the kept name, and the caller gets the -1
  // of a missing value.
  EXPECT_EQ(7, Stored_Number(store, KEY, "LastMapName (kept)"));

  // A text converts only if it is a plain unsigned number that fits 32 bits. 4294967295 fits and
  // reads as -1, 4294967296 is one too large, and "-1" is refused for its sign. Refused texts
  // leave the caller's default of 2.
  const struct {
    const char *text;
    bool read;
    int32_t value;
  } numbers[] = {
      {"5", true, 5},
      {"4294967295", true, -1},
      {"4294967296", false, 2},
      {"five", false, 2},
      {"", false, 2},
      {"-1", false, 2},
  };
  for (const auto &n : numbers) {
    store.Set_String(NETWORK_KEY, "MaxPlayers", n.text);
    // Filled beforehand to show both outcomes: a converted value leaves "none" in place, a refused
    // one overwrites it with its own text.
    store.Set_String(NETWORK_KEY, "MaxPlayers (kept)", "none");
    int32_t value = 2;
    settings.ReadNumber(CQvRegistryObj::NETWORK, "MaxPlayers", value);
    EXPECT_EQ(n.value, value) << n.text;
    // Either way the value is stored as a number afterwards, so the next read needs no conversion.
    EXPECT_EQ(n.value, Stored_Number(store, NETWORK_KEY, "MaxPlayers")) << n.text;
    std::string kept;
    EXPECT_TRUE(store.Query_String(NETWORK_KEY, "MaxPlayers (kept)", kept));
    EXPECT_EQ(n.read ? std::string("none") : std::string(n.text), kept) << n.text;
  }
}

// A subkey may be given with or without its leading backslash, and an empty one yields the main
// key with nothing appended.
TEST(CQvRegistryObj, Subkeys_Are_Appended_After_One_Backslash) {
  EXPECT_EQ(KEY, CQvRegistryObj::Key_Path(""));
  EXPECT_EQ(NETWORK_KEY, CQvRegistryObj::Key_Path("Network"));
  EXPECT_EQ(NETWORK_KEY, CQvRegistryObj::Key_Path("\\Network"));
}

}  // namespace

}  // namespace cqvregistryobj_test
