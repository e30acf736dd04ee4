/*
 * Runs the game's file manager on a temporary root folder and checks which mounted area answers a
 * name. Data comes from a "data.pmp" folder or pack, writes go to "saved", and an optional
 * "data_used" acts as a cache that data files are copied into when read. A test lays out these
 * areas first and then calls Start, because areas are mounted at that point. It then opens files
 * through the single global manager and compares the results with what is on disk.
 */
#include "core/Game_file_manager.h"

#include "core/File.h"
#include "core/Diagnostic_Trace.h"
#include "core/Game_File_Bytes.h"
#include "core/File_search.h"
#include "core/File_service.h"
#include "core/File_source_local_directory_unpolled.h"
#include "core/File_source_pack_file.h"
#include "core/Random_access_file.h"
#include "core/Text_Encoding.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace game_file_manager_test {

namespace {

// The contents of an opened file, or "(none)"; gives the file back.
std::string Contents(File *const file) {
  // "(none)" keeps a file that could not be opened apart from an empty one, which gives "".
  if (file == nullptr) {
    return "(none)";
  }
  const uint32_t size = file->Get_Size();
  std::string text;
  if (size != 0) {
    const uint8_t *const bytes = file->Map(size, 0);
    if (bytes != nullptr) {
      text.assign(reinterpret_cast<const char *>(bytes), size);
      file->Release_Map(bytes);
    }
  }
  // This gives up the caller's reference, so a call can be wrapped directly around Open, and the
  // pointer must not be used afterwards.
  file->Release();
  return text;
}

// Makes a pack file in folder holding the given files.
void Write_Pack(const Temp_Directory &folder, const std::wstring &packName,
                const std::vector<std::pair<std::wstring, std::string>> &files) {
  File_service service;
  File_source_local_directory_unpolled *const directory =
      new File_source_local_directory_unpolled(service, L"folder", folder.Wide(), false);
  File_source_pack_file *const pack =
      new File_source_pack_file(service, directory->Open(packName, true, true, true), false);
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(pack->Is_Valid());
  for (const auto &[name, text] : files) {
    File *const file = pack->Open(name, true, true, true);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Replace(text.data(), static_cast<uint32_t>(text.size())));
    file->Release();
  }
  // The pack is deleted here while service, which it was built with, is still alive; service is
  // destroyed when the function returns.
  delete pack;
}

File_Time Time_Of(File *const file) {
  File_Time time = 0;
  EXPECT_NE(file, nullptr);
  // An ASSERT cannot be used in a function that returns a value, so a null file is recorded as a
  // failure and gives time 0.
  if (file != nullptr) {
    file->Get_Time(time);
    file->Release();
  }
  return time;
}

class Game_file_manager_test : public ::testing::Test {
 protected:
  // The manager is global, so one left behind would be seen by the next test. Some tests delete it
  // themselves, and this call then runs a second time. It runs before root, and with it the
  // folder, is destroyed.
  void TearDown() override { Delete_Game_File_Manager(); }

  Game_file_manager &Start() {
    const Game_file_manager::Mount_Result result = Game_file_manager::Start(root.Wide());
    EXPECT_EQ(result, Game_file_manager::MOUNTED);
    return *Game_file_manager::Get();
  }
  std::string Read(const std::wstring &name, const bool allowWorkingDirectory = false) {
    // After the working-directory flag come read, write and create, then a flag that directs the
    // open at the data area; only read is set here.
    return Contents(Game_file_manager::Get()->Open(name, allowWorkingDirectory, true, false, false, false));
  }

  Temp_Directory root;
};

TEST_F(Game_file_manager_test, Missing_Areas_Are_Reported_To_The_Caller) {
  EXPECT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNT_NO_DATA);
  // A failed Start leaves no manager behind, so Get must give null rather than a half-mounted one.
  EXPECT_EQ(Game_file_manager::Get(), nullptr);
  EXPECT_STREQ(Game_file_manager::Mount_Failure_Text(Game_file_manager::MOUNT_NO_DATA),
               "Could not get access to 'data' directory or 'data.pmp' file in the working directory.");

  // A "data.pmp" that is neither a pack nor a directory is no data either.
  root.Write("data.pmp", "not a pack");
  EXPECT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNT_NO_DATA);

  // "saved" cannot be made where a plain file of that name stands.
  std::filesystem::remove(root.path / "data.pmp");
  // An empty directory of this name is enough to count as data, which lets Start get as far as the
  // saved area.
  std::filesystem::create_directory(root.path / "data.pmp");
  // Removing a missing path is not an error, so this works whether or not an earlier Start made
  // the folder.
  std::filesystem::remove(root.path / "saved");
  root.Write("saved", "a file in the way");
  EXPECT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNT_NO_SAVED_AREA);
  EXPECT_EQ(Game_file_manager::Get(), nullptr);
  EXPECT_STREQ(Game_file_manager::Mount_Failure_Text(Game_file_manager::MOUNT_NO_SAVED_AREA),
               "Write access to the current working directory is required..");

  std::filesystem::remove(root.path / "saved");
  Game_file_manager &manager = Start();
  EXPECT_TRUE(std::filesystem::is_directory(root.path / "saved"));
  // No "data_used" exists here, and unlike "saved" it is not created by Start; without it there is
  // no cache.
  EXPECT_FALSE(manager.Is_Cache_Mounted());
  EXPECT_EQ(manager.Get_Data_Path(), (std::filesystem::canonical(root.path) / "data").wstring());
}

TEST_F(Game_file_manager_test, Reads_Look_In_The_Data_Then_The_Saved_Area_Then_The_Root) {
  root.Write("data.pmp/both.txt", "data");
  root.Write("data.pmp/Maps/Only_Data.txt", "data only");
  root.Write("saved/both.txt", "saved");
  root.Write("saved/only_saved.txt", "saved only");
  root.Write("only_root.txt", "root only");
  Start();
  struct Case {
    const wchar_t *name;
    bool allowWorkingDirectory;
    const char *contents;
  };
  // "both.txt" is in two areas and the data's version wins. "only_root.txt" needs the
  // working-directory flag, and "saved\only_saved.txt" is found with it as a path from the root.
  const Case cases[] = {
      {L"both.txt", false, "data"},
      {L"MAPS\\only_data.TXT", false, "data only"},
      {L"only_saved.txt", false, "saved only"},
      {L"only_root.txt", false, "(none)"},
      {L"only_root.txt", true, "root only"},
      {L"saved\\only_saved.txt", true, "saved only"},
      {L"missing.txt", true, "(none)"},
      {L"..\\outside.txt", true, "(none)"},
      {L"", true, "(none)"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Read(c.name, c.allowWorkingDirectory), c.contents) << Wide_To_Utf8(c.name);
  }
}

TEST_F(Game_file_manager_test, Without_Data_The_Root_Answers_Every_Name) {
  root.Write("only_root.txt", "root only");
  // Built directly because Start leaves no manager when the data is missing. The file in the root
  // is then found even though the working-directory flag is false.
  Game_file_manager manager(root.Wide());
  EXPECT_EQ(manager.Mount_Areas(), Game_file_manager::MOUNT_NO_DATA);
  EXPECT_EQ(Contents(manager.Open(L"only_root.txt", false, true, false, false, false)), "root only");
}

TEST_F(Game_file_manager_test, Writing_A_Data_File_Writes_A_Copy_In_The_Saved_Area) {
  root.Write("data.pmp/cfg.txt", "shipped");
  Game_file_manager &manager = Start();

  // Read and write without create: the seven bytes of "shipped" are copied to the saved area first
  // and the copy is opened. The two writes then make it "Shipped" and "Shipped!".
  File *const copy = manager.Open(L"cfg.txt", false, true, true, false, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Get_Size(), 7u);
  EXPECT_TRUE(copy->Write("S", 1, 0));
  EXPECT_TRUE(copy->Write("!", 1, FILE_OFFSET_APPEND));
  copy->Release();
  EXPECT_EQ(root.Read("data.pmp/cfg.txt"), "shipped");
  EXPECT_EQ(root.Read("saved/cfg.txt"), "Shipped!");
  // Reads still prefer the data.
  EXPECT_EQ(Read(L"cfg.txt"), "shipped");

  // With create the data is never consulted: a new, empty file.
  root.Write("data.pmp/new.txt", "shipped too");
  EXPECT_EQ(Contents(manager.Open(L"new.txt", false, true, true, true, false)), "");
  EXPECT_EQ(root.Read("saved/new.txt"), "");
  // Writing into the data is refused: it is mounted read-only.
  EXPECT_EQ(manager.Open(L"cfg.txt", false, false, true, false, true), nullptr);
  EXPECT_EQ(root.Read("data.pmp/cfg.txt"), "shipped");

  // The result tells whether a file was deleted: 1 the first time, 0 once it is gone. The data's
  // file of the same name is untouched and still answers reads.
  EXPECT_EQ(manager.Delete_Saved_File(L"cfg.txt"), 1);
  EXPECT_EQ(manager.Delete_Saved_File(L"cfg.txt"), 0);
  EXPECT_EQ(Read(L"cfg.txt"), "shipped");
}

TEST_F(Game_file_manager_test, A_Data_Pack_Is_Never_Changed) {
  Write_Pack(root, L"data.pmp", {{L"maps\\one.txt", "first map"}, {L"two.txt", "second"}});
  const std::string packBytes = root.Read("data.pmp");
  {
    Game_file_manager &manager = Start();
    EXPECT_EQ(Read(L"Maps\\One.txt"), "first map");
    File *const copy = manager.Open(L"maps\\one.txt", false, true, true, false, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Write("FIRST", 5, 0));
    copy->Release();
    EXPECT_EQ(Contents(manager.Open(L"two.txt", false, true, true, true, false)), "");
    // The manager is deleted before the pack's bytes are compared, so a change made while closing
    // would show as well. The block ends here because the manager reference is no longer valid.
    Delete_Game_File_Manager();
  }
  EXPECT_EQ(root.Read("saved/maps/one.txt"), "FIRST map");
  EXPECT_EQ(root.Read("data.pmp"), packBytes);
}

TEST_F(Game_file_manager_test, Data_Files_Move_Into_The_Cache_On_Their_First_Read) {
  root.Write("data.pmp/a.txt", "original");
  // The folder has to exist before Start, since its presence is what gets a cache mounted.
  std::filesystem::create_directory(root.path / "data_used");
  Game_file_manager &manager = Start();
  ASSERT_TRUE(manager.Is_Cache_Mounted());

  EXPECT_EQ(Read(L"a.txt"), "original");
  ASSERT_TRUE(root.Exists("data_used/a.txt"));
  EXPECT_EQ(root.Read("data_used/a.txt"), "original");
  // Opened with and without read access, the file must report the same time; a copy carrying the
  // time it was made would differ from the data.
  EXPECT_EQ(Time_Of(manager.Open(L"a.txt", false, true, false, false, false)),
            Time_Of(manager.Open(L"a.txt", false, false, false, false, false)));

  // A copy is read only while it matches the data: changed data is copied again.
  root.Write("data.pmp/a.txt", "changed in the data");
  // The new text has 19 bytes and the cached one 8, so the copy is known to be stale by size even
  // if both writes got the same time stamp.
  EXPECT_EQ(Read(L"a.txt"), "changed in the data");
  EXPECT_EQ(root.Read("data_used/a.txt"), "changed in the data");
}

// Copies left by an earlier start (cut short by a full disk, or made from
// other data) are read only while their size and last-write time are the
// data's; any other is replaced by a fresh copy.
TEST_F(Game_file_manager_test, A_Cached_Copy_Is_Read_Only_While_Its_Size_And_Time_Match_The_Data) {
  struct Case {
    const char *name;
    const char *copy;
    bool sameTime;
    const char *read;
  };
  // "THE DATA" has the same eight bytes in length as "the data" but other letters, so the text
  // that comes back shows which file was read. Only the last case may return the old copy.
  const Case cases[] = {
      {"empty", "", true, "the data"},
      {"cut short", "the da", true, "the data"},
      {"same size, other time", "THE DATA", false, "the data"},
      {"same size and time", "THE DATA", true, "THE DATA"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Temp_Directory folder;
    folder.Write("data.pmp/Units/a.txt", "the data");
    folder.Write("data_used/units/a.txt", c.copy);
    const auto dataTime = std::filesystem::last_write_time(folder.path / "data.pmp/Units/a.txt");
    // Both times are set explicitly, since writing the copy after the data would have given it a
    // time of its own.
    std::filesystem::last_write_time(folder.path / "data_used/units/a.txt",
                                     c.sameTime ? dataTime : dataTime - std::chrono::seconds(5));
    ASSERT_EQ(Game_file_manager::Start(folder.Wide()), Game_file_manager::MOUNTED);
    EXPECT_EQ(Read(L"Units\\a.txt"), c.read);
    // The second read meets whatever the first left in the cache and must give the same text.
    EXPECT_EQ(Read(L"Units\\a.txt"), c.read);
    Delete_Game_File_Manager();
    EXPECT_EQ(folder.Read("data_used/units/a.txt"), c.read);
  }
}

// A full disk during the copy into the cache: the file size limit stands in
// for it, cutting the copy short partway through. The read still gives the
// whole file, no part of a copy is left, and the next start copies it whole.
TEST_F(Game_file_manager_test, A_Copy_Into_The_Cache_Cut_Short_Leaves_Nothing_And_The_Data_Is_Read) {
  std::string big(64 * 1024, ' ');
  for (size_t i = 0; i < big.size(); ++i) {
    // The pattern repeats every 26 bytes, which does not divide the 16 KB limit: byte 16384 is
    // 'e', not 'a'. A tail that was repeated or shifted at the cut would therefore differ.
    big[i] = static_cast<char>('a' + i % 26);
  }
  root.Write("data.pmp/big.txt", big);
  root.Write("data.pmp/small.txt", "small");
  std::filesystem::create_directory(root.path / "data_used");
  {
    rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // A soft limit cannot be set above the hard one, so the test stops here, before changing
    // anything, if 16 KB is not allowed.
    ASSERT_TRUE(previous.rlim_max == RLIM_INFINITY || previous.rlim_max > 16 * 1024);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, the write
    // fails with an error instead, as it would on a full disk.
    void (*const previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. An ordinary process cannot raise its hard limit again, so
    // lowering that would affect the rest of the run.
    const rlimit limited = {16 * 1024, previous.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    Start();
    // Results are kept in strings and checked after the limit is lifted, because the limit covers
    // every file the process writes, including redirected test output.
    const std::string bigRead = Read(L"big.txt");
    const std::string smallRead = Read(L"small.txt");
    Delete_Game_File_Manager();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(bigRead, big);
    EXPECT_EQ(smallRead, "small");
    // "small.txt" fits under the limit and is cached as usual, so one failed copy does not stop
    // later ones.
    EXPECT_EQ(root.Entries("data_used"), std::vector<std::string>{"small.txt"}) << "no copy is left";
    EXPECT_EQ(root.Read("data_used/small.txt"), "small");
  }
  Start();
  EXPECT_EQ(Read(L"big.txt"), big);
  EXPECT_EQ(root.Read("data_used/big.txt"), big);
}

// The longest names a disk holds are copied into the cache; a longer one,
// which a pack can hold, is read from the data and named in a warning.
TEST_F(Game_file_manager_test, Names_Up_To_The_Longest_The_Disk_Holds_Go_Through_The_Cache) {
  // With ".txt" the names take 250, 251, 255 and 256 bytes. The last has 255 characters like the
  // third, but its "é" takes two bytes in UTF-8, which puts it one byte over.
  const std::wstring leaves[] = {std::wstring(246, L'a') + L".txt", std::wstring(247, L'b') + L".txt",
                                 std::wstring(251, L'c') + L".txt", L"\u00e9" + std::wstring(250, L'd') + L".txt"};
  std::vector<std::pair<std::wstring, std::string>> files;
  for (const std::wstring &leaf : leaves) {
    // Each file holds the first letter of its own name, so a read that reached the wrong file
    // would show.
    files.emplace_back(L"Maps\\" + leaf, Wide_To_Utf8(leaf.substr(0, 1)));
  }
  Write_Pack(root, L"data.pmp", files);
  std::filesystem::create_directory(root.path / "data_used");
  std::string traced;
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traced](const std::string &text) { traced += text; });
  Start();
  for (const auto &[name, text] : files) {
    EXPECT_EQ(Read(name), text) << Wide_To_Utf8(name).size();
  }
  // The sink refers to the local traced string, so the previous one must be put back before this
  // test returns.
  Set_Diagnostic_Sink(previous);
  EXPECT_EQ(root.Entries("data_used/Maps"),
            (std::vector<std::string>{Wide_To_Utf8(leaves[0]), Wide_To_Utf8(leaves[1]), Wide_To_Utf8(leaves[2])}));
  EXPECT_EQ(root.Read("data_used/Maps/" + Wide_To_Utf8(leaves[2])), "c");
  EXPECT_NE(traced.find(Wide_To_Utf8(leaves[3]) + "\" cannot be written: a name on disk holds at most 255 bytes"),
            std::string::npos)
      << traced;
}

// A link planted in the cache or the saved area, to a read-only file
// elsewhere: the forced delete that clears a copy away removes the link and
// leaves that file as it was.
TEST_F(Game_file_manager_test, Links_In_The_Cache_And_The_Saved_Area_Go_As_Links) {
  const Temp_Directory outside;
  outside.Write("locked.txt", "outside");
  std::filesystem::permissions(outside.path / "locked.txt", std::filesystem::perms::owner_read);
  root.Write("data.pmp/a.txt", "the data");
  std::filesystem::create_directories(root.path / "data_used");
  std::filesystem::create_directories(root.path / "saved");
  // The links carry the names that a cached copy and a saved file would have, so the manager meets
  // them where it expects its own files.
  std::filesystem::create_symlink(outside.path / "locked.txt", root.path / "data_used" / "a.txt");
  std::filesystem::create_symlink(outside.path / "locked.txt", root.path / "saved" / "s.txt");
  Game_file_manager &manager = Start();

  EXPECT_EQ(Read(L"a.txt"), "the data");
  EXPECT_FALSE(std::filesystem::is_symlink(root.path / "data_used" / "a.txt"));
  EXPECT_EQ(root.Read("data_used/a.txt"), "the data");
  EXPECT_EQ(manager.Delete_Saved_File(L"S.TXT"), 1);
  // symlink_status looks at the link itself. Plain exists would follow it, and would report a link
  // with a missing target as gone.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root.path / "saved" / "s.txt")));

  EXPECT_EQ(outside.Read("locked.txt"), "outside");
  EXPECT_EQ(std::filesystem::status(outside.path / "locked.txt").permissions(), std::filesystem::perms::owner_read);
}

TEST_F(Game_file_manager_test, A_Cache_That_Cannot_Be_Written_Still_Answers_And_Loses_No_Data) {
  Write_Pack(root, L"data.pmp", {{L"x.txt", "from the data"}});
  Write_Pack(root, L"data_used.pmp", {{L"y.txt", "from the cache"}});
  // The cache is a read-only pack this time, so "x.txt" cannot be copied into it.
  std::filesystem::permissions(root.path / "data_used.pmp", std::filesystem::perms::owner_read);
  Game_file_manager &manager = Start();
  ASSERT_TRUE(manager.Is_Cache_Mounted());
  EXPECT_EQ(Read(L"y.txt"), "from the cache");
  EXPECT_EQ(Read(L"x.txt"), "from the data");
  // Read again because the first attempt to fill the cache must not change what later reads get.
  EXPECT_EQ(Read(L"x.txt"), "from the data");
}

TEST_F(Game_file_manager_test, Saved_Folder_And_Saved_Pack_Are_Both_Mounted_Folder_First) {
  std::filesystem::create_directory(root.path / "data.pmp");
  Write_Pack(root, L"saved.pmp", {{L"in_pack.txt", "packed"}});
  Game_file_manager &manager = Start();
  EXPECT_EQ(Read(L"in_pack.txt"), "packed");
  // Both the folder and the pack could take the new file. Finding it as a plain file under "saved"
  // shows that the folder comes first.
  File *const created = manager.Open(L"fresh.txt", false, false, true, true, false);
  ASSERT_NE(created, nullptr);
  created->Replace("new", 3);
  created->Release();
  EXPECT_EQ(root.Read("saved/fresh.txt"), "new");
}

TEST_F(Game_file_manager_test, Searches_Cover_The_Areas_But_Not_The_Root) {
  root.Write("data.pmp/d.txt", "");
  root.Write("saved/s.txt", "");
  root.Write("data_used/c.txt", "");
  root.Write("r.txt", "");
  Game_file_manager &manager = Start();
  std::unique_ptr<File_search> search = manager.Find_Files(L"*.txt", false, true, false);
  ASSERT_NE(search, nullptr);
  std::vector<std::wstring> names;
  for (const wchar_t *name = search->Next(false, nullptr); name != nullptr; name = search->Next(false, nullptr)) {
    names.emplace_back(name);
  }
  // Sorted so that the check does not depend on the order in which areas and folders are listed.
  // "r.txt" lies in the root and must be missing from the result.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"c.txt", L"d.txt", L"s.txt"}));
}

TEST_F(Game_file_manager_test, Names_Joined_By_Plus_Make_A_List_Of_Their_Parts) {
  std::filesystem::create_directories(root.path / "a");
  std::filesystem::create_directories(root.path / "b");
  // Mount_Areas is not called; Make_Source is tested on its own, with names taken relative to the
  // root.
  Game_file_manager manager(root.Wide());
  struct Case {
    const wchar_t *name;
    std::vector<std::wstring> roots;
  };
  const std::wstring base = std::filesystem::canonical(root.path).wstring();
  // The order of the parts is kept, since it decides which source is asked first. Empty parts and
  // folders that do not exist are left out, so "+missing+b" gives just "b".
  const Case cases[] = {
      {L"a+b", {base + L"/a", base + L"/b"}},
      {L"b+a", {base + L"/b", base + L"/a"}},
      {L"a+", {base + L"/a"}},
      {L"+missing+b", {base + L"/b"}},
  };
  File_source *const parent = manager.Make_Source(L".", nullptr, false, false);
  ASSERT_NE(parent, nullptr);
  for (const Case &c : cases) {
    // Each name is resolved once from the root and once from a source for ".", which must come to
    // the same folders. The cast gives both list elements one type, which the loop needs.
    for (File_source *const from : {static_cast<File_source *>(nullptr), parent}) {
      Multiple_file_source *const list =
          dynamic_cast<Multiple_file_source *>(manager.Make_Source(c.name, from, false, true));
      // The cast gives null for any other kind of source, so this also shows that "a+" makes a
      // list although one part remains.
      ASSERT_NE(list, nullptr);
      std::vector<std::wstring> roots;
      for (File_source *const member : list->Members()) {
        std::wstring path;
        member->Get_Root_Path(path);
        roots.push_back(path);
        EXPECT_TRUE(member->Is_Read_Only());
      }
      EXPECT_EQ(roots, c.roots) << Wide_To_Utf8(c.name);
    }
  }
  EXPECT_EQ(manager.Make_Source(L"missing", nullptr, false, false), nullptr);
}

TEST_F(Game_file_manager_test, Files_Are_Read_Whole_Through_The_Manager) {
  // No manager exists before Start, and opening then has to fail rather than crash.
  Random_access_file unmounted;
  EXPECT_FALSE(unmounted.Open(L"lines.txt", true));

  root.Write("data.pmp/lines.txt", "one\r\ntwo");
  root.Write("data.pmp/empty.txt", "");
  Start();
  Random_access_file reader;
  ASSERT_TRUE(reader.Open(L"LINES.TXT", false));
  // The size counts the raw bytes, 3 + 2 + 3 = 8, while Read_Line turns "\r\n" into a single "\n".
  // The last line has no line end and is returned without one.
  EXPECT_EQ(reader.Get_Size(), 8u);
  std::string line;
  ASSERT_TRUE(reader.Read_Line(line));
  EXPECT_EQ(line, "one\n");
  ASSERT_TRUE(reader.Read_Line(line));
  EXPECT_EQ(line, "two");
  EXPECT_FALSE(reader.Read_Line(line));

  Random_access_file empty;
  EXPECT_TRUE(empty.Open(L"empty.txt", false));
  EXPECT_TRUE(empty.At_End());
  Random_access_file missing;
  EXPECT_FALSE(missing.Open(L"missing.txt", true));
}

}  // namespace

TEST_F(Game_file_manager_test, Narrow_Names_Are_Ansi_Text_Opened_With_The_Same_Flags) {
  // "Été.txt" on disk; the game names it in its ANSI code page.
  root.Write("data.pmp/Sounds/\xC3\x89t\xC3\xA9.txt", "ansi");
  Game_file_manager &manager = Start();
  // In the ANSI code page \xC9 is "É" and \xE9 is "é", each one byte, while the name on disk holds
  // two UTF-8 bytes for each. The folder is also given in another case.
  EXPECT_EQ(Contents(manager.Open_Narrow("sounds\\\xC9t\xE9.txt", false, true, false, false, false)), "ansi");
  EXPECT_EQ(Contents(manager.Open_Narrow("", false, true, false, false, false)), "(none)");

  // The write flags carry over: a new file lands in the saved area.
  File *const made = manager.Open_Narrow("Saved \xE9.txt", false, true, true, true, false);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Replace("new", 3));
  made->Release();
  EXPECT_TRUE(std::filesystem::exists(root.path / "saved" / "Saved \xC3\xA9.txt"));
}

namespace {

TEST_F(Game_file_manager_test, Whole_Files_Are_Read_From_A_Data_Pack_And_From_Disk) {
  Write_Pack(root, L"data.pmp", {{L"sounds\\click.wav", "RIFF bytes"}, {L"empty.txt", ""}});
  root.Write("saved/loose.txt", "on disk");
  Start();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(Read_Game_File_Bytes("Sounds\\Click.wav", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "RIFF bytes");
  ASSERT_TRUE(Read_Game_File_Bytes("loose.txt", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "on disk");
  // An empty file succeeds with no bytes, so only the return value tells it apart from a missing
  // one.
  EXPECT_TRUE(Read_Game_File_Bytes("empty.txt", bytes));
  EXPECT_TRUE(bytes.empty());
  // The vector is filled first to show that a failed read clears it, leaving no bytes from an
  // earlier file.
  bytes = {1, 2};
  EXPECT_FALSE(Read_Game_File_Bytes("missing.wav", bytes));
  EXPECT_TRUE(bytes.empty());
}

}  // namespace

}  // namespace game_file_manager_test
