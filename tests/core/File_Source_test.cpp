/*
 * Runs file sources against real temporary directories and checks the outcome both through the
 * source and directly on disk. The fixture gives each test a fresh directory, a service and a
 * writable source over it. Names go in as wide strings, mostly with backslashes, while the direct
 * disk checks use forward slashes. The tests cover name lookup, creating, deleting, renaming,
 * searching and importing, and then lists of sources, recorded directory trees, links and FIFOs.
 * Files that open must be released, and a test that redirects diagnostics puts the earlier sink
 * back, since the sink captures a local string.
 */
#include "core/Diagnostic_Trace.h"
#include "core/File.h"
#include "core/File_search.h"
#include "core/File_service.h"
#include "core/File_source_local_directory_polled.h"
#include "core/File_source_local_directory_unpolled.h"
#include "core/Multiple_file_source.h"
#include "core/Polled_file_source.h"
#include "core/Text_Encoding.h"
#include "tests/core/Memory_File.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

namespace file_source_test {

namespace {

// Owns the search and runs it to its end, keeping the order it gives. Directories get a trailing
// "/", so a file and a directory of the same name cannot be confused.
std::vector<std::wstring> List(std::unique_ptr<File_search> search, const bool withPath = true) {
  std::vector<std::wstring> results;
  bool isDirectory = false;
  for (const wchar_t *r = search->Next(withPath, &isDirectory); r != nullptr; r = search->Next(withPath, &isDirectory)) {
    results.push_back(std::wstring(r) + (isDirectory ? L"/" : L""));
  }
  return results;
}

std::string Contents(File *const file) {
  if (file == nullptr) {
    return "<none>";
  }
  const uint32_t size = file->Get_Size();
  std::string text(size, '\0');
  file->Read(text.data(), size, 0);
  file->Release();
  return text;
}

// Mode 0444 has no write bit, which is what the sources take as the read-only attribute.
void Make_Read_Only(const std::filesystem::path &path) { chmod(path.c_str(), 0444); }

// A file whose contents cannot be read: any copy of it fails.
class Unreadable : public Memory_File {
 public:
  // It holds two bytes, so there is something to copy and the failing Map matters; an empty file
  // would have nothing to fail on.
  Unreadable() : Memory_File({'x', 'y'}) {}
  const uint8_t *Map(uint32_t, uint32_t) override { return nullptr; }
};

// Runs open and gives its file, failing the test instead of hanging when the
// open waits on the FIFO fifo: the FIFO's other end is then opened, which
// releases the waiting open.
File *Open_Within_Seconds(const std::function<File *()> &open, const std::filesystem::path &fifo) {
  // The launch policy forces a thread of its own. A deferred call would run only inside get, and
  // the wait below could not time it.
  std::future<File *> opened = std::async(std::launch::async, open);
  if (opened.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    ADD_FAILURE() << "opening " << fifo << " blocks";
    // On Linux, opening a FIFO for both reading and writing does not wait, and it serves as the
    // missing other end for a waiting reader or writer alike.
    const int releaser = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    // Collect the result before closing, so the other end stays open until the waiting open has
    // returned.
    File *const file = opened.get();
    close(releaser);
    return file;
  }
  return opened.get();
}

// Member order matters: source is built from temp and service, so both must be declared before it.
// Destruction runs the other way, so the service goes before the directory.
struct Directory : testing::Test {
  Temp_Directory temp;
  File_service service;
  File_source_local_directory_unpolled *source =
      new File_source_local_directory_unpolled(service, L"temp", temp.Wide(), false);
};

// Counts the calls it gets and answers Delete_File with a fixed result.
class Counting_Source : public File_source {
 public:
  Counting_Source(File_service &service, const int32_t deleteResult)
      : File_source(service, false), deleteResult(deleteResult) {}
  int32_t Delete_File(const std::wstring &, bool, bool) override {
    ++deletes;
    return deleteResult;
  }
  // As the tests use it, 1 means deleted, 0 means not there and -1 means the deletion failed.
  const int32_t deleteResult;
  int deletes = 0;
};

}  // namespace

TEST_F(Directory, NamesResolveWithoutRegardToCase) {
  temp.Write("interface/frontend/x.tga", "targa");
  // The disk has only lower-case names, so this needs each part of the path matched without regard
  // to case; the next line shows that forward slashes work as well.
  EXPECT_EQ(Contents(source->Open(L"Interface\\FrontEnd\\X.tga", true, false, false)), "targa");
  EXPECT_EQ(Contents(source->Open(L"interface/frontend/x.tga", true, false, false)), "targa");
  EXPECT_EQ(source->Open(L"Interface\\FrontEnd\\Y.tga", true, false, false), nullptr);

  // A file made behind the source's back after the listing was cached.
  temp.Write("interface/frontend/Late.tga", "late");
  EXPECT_EQ(Contents(source->Open(L"INTERFACE\\FRONTEND\\LATE.TGA", true, false, false)), "late");
  // An exact spelling wins over another file that differs only in case.
  temp.Write("interface/frontend/X.tga", "upper");
  EXPECT_EQ(Contents(source->Open(L"interface\\frontend\\X.tga", true, false, false)), "upper");
  // X.tga and x.tga now stand side by side, so each exact spelling has to reach its own file.
  EXPECT_EQ(Contents(source->Open(L"interface\\frontend\\x.tga", true, false, false)), "targa");
  EXPECT_EQ(source->Open(L"interface", true, false, false), nullptr) << "a directory is no file";
}

TEST_F(Directory, NamesLeavingTheRootAreRefused) {
  const Temp_Directory outside;
  outside.Write("secret.txt", "secret");
  // Climbs one level out of the root and then names the other directory.
  const std::wstring escape = L"..\\" + outside.path.filename().wstring() + L"\\secret.txt";
  EXPECT_EQ(source->Open(escape, true, false, false), nullptr);
  // Goes down one level and up two, so it ends above the root although it does not begin with
  // "..".
  EXPECT_EQ(source->Open(L"a\\..\\..\\x", true, true, true), nullptr);
  // A refused name gives the same answer as a file that is not there, even when the delete is
  // forced.
  EXPECT_EQ(source->Delete_File(escape, false, true), 0);
  EXPECT_FALSE(source->Make_Directories(L"..\\made"));
  EXPECT_FALSE(source->Rename(escape, L"stolen.txt"));
  EXPECT_EQ(source->Open_Subdirectory(L"..", false, false), nullptr);
  // Return values alone would not prove that nothing was touched, so the disk is looked at too.
  EXPECT_TRUE(outside.Exists("secret.txt"));
  EXPECT_FALSE(std::filesystem::exists(temp.path.parent_path() / "made"));
}

TEST_F(Directory, CreateMakesTheDirectoriesAndReplacesAnOldFile) {
  // The three flags ask for reading, writing and creating, in that order. Neither directory a nor
  // b exists yet.
  File *const made = source->Open(L"a\\b\\c", false, true, true);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Write("one", 3, 0));
  made->Release();
  EXPECT_EQ(temp.Read("a/b/c"), "one");

  File *const again = source->Open(L"A\\B\\C", false, true, true);
  ASSERT_NE(again, nullptr) << "an existing file is deleted first";
  EXPECT_TRUE(again->Write("2", 1, 0));
  again->Release();
  // Only the file takes the new spelling: the directories stay a/b, while c is gone and C stands
  // in its place.
  EXPECT_EQ(temp.Read("a/b/C"), "2") << "the new file is spelled as given";
  EXPECT_FALSE(temp.Exists("a/b/c"));
  EXPECT_FALSE(temp.Exists("A")) << "existing directories are entered whatever their case";
  EXPECT_EQ(Contents(source->Open(L"a\\b\\c", true, false, false)), "2");
}

TEST_F(Directory, ReadOnlyFilesAndSources) {
  temp.Write("locked.txt", "locked");
  Make_Read_Only(temp.path / "locked.txt");
  // The file's own mode refuses writing here, although the source is writable; reading it still
  // works.
  EXPECT_EQ(source->Open(L"locked.txt", true, true, false), nullptr);
  EXPECT_EQ(Contents(source->Open(L"locked.txt", true, false, false)), "locked");
  EXPECT_EQ(source->Delete_File(L"locked.txt", false, false), 0) << "not forced: counts as not there";
  EXPECT_EQ(source->Delete_File(L"LOCKED.TXT", false, true), 1) << "forced: the attribute is cleared";
  EXPECT_FALSE(temp.Exists("locked.txt"));

  temp.Write("kept.txt", "kept");
  // A second source over the same directory, made read-only by its last argument. On disk kept.txt
  // is writable, so the refusals below come from the source itself.
  File_source_local_directory_unpolled *const readOnly =
      new File_source_local_directory_unpolled(service, L"ro", temp.Wide(), true);
  EXPECT_FALSE(readOnly->Rename(L"kept.txt", L"other.txt"));
  EXPECT_EQ(readOnly->Open(L"kept.txt", true, true, false), nullptr);
  EXPECT_EQ(readOnly->Open(L"new.txt", true, true, true), nullptr);
  // Force overrides a file's attribute but not a read-only source, which answers 0 as for a
  // missing file.
  EXPECT_EQ(readOnly->Delete_File(L"kept.txt", false, true), 0);
  EXPECT_EQ(Contents(readOnly->Open(L"kept.txt", true, false, false)), "kept");
}

TEST_F(Directory, DeletePrunesEmptiedDirectoriesOnly) {
  temp.Write("x/y/last.txt", "1");
  temp.Write("x/z/other.txt", "2");
  temp.Write("p/q/only.txt", "3");
  // The second argument asks for emptied parents to be removed as well. Directory y goes, but the
  // climb stops at x, which still holds z.
  EXPECT_EQ(source->Delete_File(L"X\\Y\\last.txt", true, false), 1);
  EXPECT_FALSE(temp.Exists("x/y"));
  EXPECT_TRUE(temp.Exists("x/z/other.txt")) << "x still holds z";
  // Here q is emptied and removed, which in turn empties p, so both go.
  EXPECT_EQ(source->Delete_File(L"p\\q\\only.txt", true, false), 1);
  EXPECT_FALSE(temp.Exists("p"));
  // Deleting again finds neither the file nor its directories, and that counts as not there
  // instead of as a failure.
  EXPECT_EQ(source->Delete_File(L"p\\q\\only.txt", true, false), 0);
}

TEST_F(Directory, RenameMovesWithoutReplacing) {
  temp.Write("saved/Game.sav", "game");
  temp.Write("saved/other.sav", "other");
  EXPECT_TRUE(source->Rename(L"SAVED\\game.sav", L"Saved\\Renamed.sav"));
  EXPECT_EQ(temp.Read("saved/Renamed.sav"), "game");
  // The target is looked up without regard to case, so OTHER.SAV counts as the existing other.sav
  // and is not replaced.
  EXPECT_FALSE(source->Rename(L"saved\\renamed.sav", L"saved\\OTHER.SAV")) << "the target exists";
  EXPECT_EQ(temp.Read("saved/other.sav"), "other");
  // The target lookup finds the very file being renamed, and that must not be taken for a file in
  // the way.
  EXPECT_TRUE(source->Rename(L"saved\\renamed.sav", L"saved\\RENAMED.SAV")) << "respelling the same file";
  EXPECT_EQ(temp.Read("saved/RENAMED.SAV"), "game");
  EXPECT_FALSE(source->Rename(L"saved\\missing.sav", L"saved\\x.sav"));
}

TEST_F(Directory, SearchesListDiskEntriesInOrderWithoutDotNames) {
  temp.Write("b.txt", "");
  temp.Write("A.TXT", "");
  temp.Write(".hidden", "");
  temp.Write("Sub/deep/c.txt", "");
  temp.Write("Sub/d.bin", "");
  temp.Write(".git/config.txt", "");
  // Names are ordered by character code, so capitals come first and Sub stands before b.txt. The
  // pattern *.* also takes Sub, which has no dot, while .hidden and .git are left out.
  EXPECT_EQ(List(source->Search(L"*.*", false, true, true)), (std::vector<std::wstring>{L"A.TXT", L"Sub/", L"b.txt"}));
  // The second argument makes the search descend. The files of a folder come before those of its
  // subfolders, and config.txt stays out because its folder's name starts with a dot.
  EXPECT_EQ(List(source->Search(L"*.txt", true, true, false)),
            (std::vector<std::wstring>{L"A.TXT", L"b.txt", L"Sub\\deep\\c.txt"}));
  // Without paths only the last part of each name is given. The folder asked for as sub is still
  // found as Sub.
  EXPECT_EQ(List(source->Search(L"sub\\*.*", false, true, true), false),
            (std::vector<std::wstring>{L"d.bin", L"deep/"}));
  // A folder that does not exist gives a search with no results, not a null one, which List could
  // not handle.
  EXPECT_TRUE(List(source->Search(L"nothing\\*.*", true, true, true)).empty());
}

// A name on disk that is not UTF-8 would be listed under a name that opens
// nothing: it is left out, and said so.
TEST_F(Directory, SearchesLeaveOutNamesThatAreNotUtf8WithAWarning) {
  // The byte ff never occurs in UTF-8.
  temp.Write("Save_Games/bad\xff.sav", "");
  temp.Write("Save_Games/caf\xc3\xa9.sav", "");
  // Here c3 opens a two-byte character that the dot cuts short, so this name is invalid too. It
  // ends in .txt, so the pattern passes it by and no warning may mention it.
  temp.Write("Save_Games/odd\xc3.txt", "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(List(source->Search(L"Save_Games\\*.sav", false, true, false)),
            (std::vector<std::wstring>{L"Save_Games\\caf\u00e9.sav"}));
  const std::string warnings = testing::internal::GetCapturedStderr();
  // The bytes ef bf bd are the UTF-8 form of U+FFFD, the replacement character, shown where the
  // invalid byte stood.
  EXPECT_EQ(warnings, "quellvane: warning: \"Save_Games\\bad\xef\xbf\xbd.sav\" in " + Wide_To_Utf8(temp.Wide()) +
                          " is not named in UTF-8, so no name the game gives reaches it; it is left out of the list\n")
      << "only the names the pattern takes are told";
}

// A folder of many such names says so in one line, once a run: listing it
// again says nothing, and a name new since then is told alone.
TEST_F(Directory, NamesThatAreNotUtf8AreToldOnceARunInOneLineAListing) {
  for (int i = 0; i < 3; ++i) {
    temp.Write("users/bad" + std::to_string(i) + "\xff.usr", "");
  }
  temp.Write("users/fine.usr", "");
  // Each call lists the folder anew, checks that the one good name is found and hands back only
  // what that listing wrote to stderr.
  const auto listed = [this] {
    testing::internal::CaptureStderr();
    EXPECT_EQ(List(source->Search(L"users\\*.usr", false, true, false)), std::vector<std::wstring>{L"users\\fine.usr"});
    return testing::internal::GetCapturedStderr();
  };
  // Several new names share one line that gives their count and quotes just the first.
  EXPECT_EQ(listed(), "quellvane: warning: 3 names in " + Wide_To_Utf8(temp.Wide()) +
                          " are not UTF-8 (the first \"users\\bad0\xef\xbf\xbd.usr\"), so no name the game gives "
                          "reaches them; they are left out of the list\n");
  EXPECT_EQ(listed(), "");
  temp.Write("users/late\xfe.usr", "");
  // The three older names are already told, so only one is new and the wording for a single name
  // is used.
  EXPECT_EQ(listed(), "quellvane: warning: \"users\\late\xef\xbf\xbd.usr\" in " + Wide_To_Utf8(temp.Wide()) +
                          " is not named in UTF-8, so no name the game gives reaches it; it is left out of the list\n");
}

TEST_F(Directory, SubdirectorySourcesAndTheirLists) {
  const Temp_Directory second;
  temp.Write("maps/a.map", "first");
  second.Write("Maps/b.map", "second");
  File_source_local_directory_unpolled *const other =
      new File_source_local_directory_unpolled(service, L"second", second.Wide(), false);
  // The flag makes the list read-only although both of its members are writable.
  Multiple_file_source *const list = new Multiple_file_source(service, true);
  list->Add_Source(source);
  list->Add_Source(other);

  File_source *const maps = list->Open_Subdirectory(L"MAPS", false, true);
  // Both roots have such a folder, spelled maps in one and Maps in the other, so the result must
  // be a list with one source for each.
  Multiple_file_source *const both = dynamic_cast<Multiple_file_source *>(maps);
  ASSERT_NE(both, nullptr);
  ASSERT_EQ(both->Members().size(), 2u);
  EXPECT_TRUE(both->Is_Read_Only());
  EXPECT_EQ(Contents(both->Open(L"B.MAP", true, false, false)), "second");
  std::wstring root;
  both->Members()[1]->Get_Root_Path(root);
  // The root path carries the spelling found on disk, Maps, and not the MAPS that was asked for.
  EXPECT_EQ(root, second.Wide() + L"/Maps");

  temp.Write("only/x.txt", "x");
  // Only the first root has this folder, so no list is needed. The second argument asks for the
  // polled kind of source, which the cast below confirms.
  File_source *const only = list->Open_Subdirectory(L"only", true, false);
  ASSERT_NE(dynamic_cast<File_source_local_directory_polled *>(only), nullptr) << "one member: its source itself";
  // No member has the folder, so the result is null instead of an empty list.
  EXPECT_EQ(list->Open_Subdirectory(L"none", false, false), nullptr);
}

TEST_F(Directory, ListOpensTheStrictlyNewerFileForReading) {
  const Temp_Directory second;
  temp.Write("same.txt", "earlier member");
  second.Write("same.txt", "later member");
  File_source_local_directory_unpolled *const later =
      new File_source_local_directory_unpolled(service, L"second", second.Wide(), false);
  Multiple_file_source *const list = new Multiple_file_source(service, false);
  list->Add_Source(source);
  list->Add_Source(later);
  // Each file is opened through its own source, because the list opens only the first member's
  // file for writing. Both are opened writable so that their times can be set.
  auto set_times = [&](const File_Time first, const File_Time last) {
    File *const a = source->Open(L"same.txt", true, true, false);
    File *const b = later->Open(L"same.txt", true, true, false);
    a->Set_Time(first);
    b->Set_Time(last);
    a->Release();
    b->Release();
  };
  // A later member wins only when its time is strictly greater, so a tie stays with the earlier
  // one.
  set_times(130000000000000000ull, 130000000000000000ull);
  EXPECT_EQ(Contents(list->Open(L"same.txt", true, false, false)), "earlier member") << "equal times";
  // A difference of 10 units is enough to make the later member's file the newer one.
  set_times(130000000000000000ull, 130000000000000010ull);
  EXPECT_EQ(Contents(list->Open(L"same.txt", true, false, false)), "later member");
  EXPECT_EQ(Contents(list->Open(L"same.txt", true, true, false)), "earlier member") << "writing: the first";
}

TEST(Multiple_file_source, DeleteStopsAtTheFirstFailure) {
  File_service service;
  Counting_Source *const gone = new Counting_Source(service, 1);
  Counting_Source *const failing = new Counting_Source(service, -1);
  Counting_Source *const after = new Counting_Source(service, 1);
  Multiple_file_source *const list = new Multiple_file_source(service, false);
  list->Add_Source(gone);
  list->Add_Source(failing);
  list->Add_Source(after);
  // The first member deletes and the second fails, so the result is -1 and the third is not asked.
  EXPECT_EQ(list->Delete_File(L"x", false, false), -1);
  EXPECT_EQ(after->deletes, 0);

  Multiple_file_source *const missing = new Multiple_file_source(service, false);
  missing->Add_Source(new Counting_Source(service, 0));
  // A null source is passed over when added, which is why the list ends up with one member.
  missing->Add_Source(nullptr);
  // When no member has the file, the list gives the same 0 as a single source.
  EXPECT_EQ(missing->Delete_File(L"x", false, false), 0);
  EXPECT_EQ(missing->Members().size(), 1u);
}

TEST_F(Directory, ImportCopiesContentsAndTimeAndReportsAFailedRead) {
  Memory_File *const file = new Memory_File({'d', 'a', 't', 'a'}, 131000000000000000ull);
  const std::wstring name = L"cache\\item.dat";
  // The cache folder does not exist yet, so the import has to make it.
  EXPECT_TRUE(source->Import(*file, &name));
  EXPECT_EQ(temp.Read("cache/item.dat"), "data");
  File *const copy = source->Open(L"cache\\item.dat", true, false, false);
  File_Time time = 0;
  ASSERT_TRUE(copy->Get_Time(time));
  // The copy carries the time of the file it came from, not the moment of the import.
  EXPECT_EQ(time, 131000000000000000ull);
  copy->Release();

  // A source file whose contents cannot be read imports nothing and says so.
  Unreadable *const unreadable = new Unreadable;
  EXPECT_FALSE(source->Import(*unreadable, &name));
  unreadable->Release();

  Memory_File *const empty = new Memory_File();
  const std::wstring emptyName = L"empty.dat";
  // Having no contents is not a failed read: the import succeeds and an empty file appears.
  EXPECT_TRUE(source->Import(*empty, &emptyName));
  EXPECT_TRUE(temp.Exists("empty.dat"));
  empty->Release();
  file->Release();
}

TEST_F(Directory, AFailedImportKeepsTheOldFileWholeAndLeavesNoCopyBehind) {
  temp.Write("Maps/old.txt", "old contents");
  Unreadable *const unreadable = new Unreadable;
  const std::wstring name = L"maps\\OLD.TXT";
  // The target exists and only the reading of the new contents fails, so the old file must not be
  // touched before the copy is complete.
  EXPECT_FALSE(source->Import(*unreadable, &name));
  unreadable->Release();
  EXPECT_EQ(temp.Read("Maps/old.txt"), "old contents");
  // The whole folder is compared, so a half-made copy left under any name would show.
  EXPECT_EQ(temp.Entries("Maps"), std::vector<std::string>{"old.txt"});

  Memory_File *const fresh = new Memory_File({'n', 'e', 'w'});
  EXPECT_TRUE(source->Import(*fresh, &name));
  fresh->Release();
  // Open with create takes the spelling it is given, but an import over an existing file keeps the
  // one on disk.
  EXPECT_EQ(temp.Read("Maps/old.txt"), "new") << "the old file's spelling is kept";
  EXPECT_EQ(temp.Entries("Maps"), std::vector<std::string>{"old.txt"});
}

// A name on disk holds at most 255 bytes; the copy's own name must not push
// one that fits past the limit, and one that does not fit is refused aloud.
TEST_F(Directory, ImportWritesNamesUpToTheLongestTheDiskHolds) {
  struct Case {
    std::wstring leaf;
    bool fits;
  };
  // The names take 250, 251, 255 and 256 bytes. The last has only 255 characters, but its first
  // takes two bytes in UTF-8, so the limit has to be counted in bytes.
  const Case cases[] = {
      {std::wstring(246, L'a') + L".txt", true},
      {std::wstring(247, L'b') + L".txt", true},
      {std::wstring(251, L'c') + L".txt", true},
      {L"\u00e9" + std::wstring(250, L'd') + L".txt", false},
  };
  for (const Case &c : cases) {
    const std::string hostLeaf = Wide_To_Utf8(c.leaf);
    SCOPED_TRACE(hostLeaf.size());
    std::string traced;
    // The sink holds a reference to traced, which ends with this pass of the loop, so the earlier
    // sink must be back before then.
    const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traced](const std::string &text) { traced += text; });
    Memory_File *const file = new Memory_File({'l', 'o', 'n', 'g'});
    const std::wstring name = L"Maps\\" + c.leaf;
    EXPECT_EQ(source->Import(*file, &name), c.fits);
    file->Release();
    Set_Diagnostic_Sink(previous);
    // A refused import leaves no file behind, which reads as an empty string here.
    EXPECT_EQ(temp.Read("Maps/" + hostLeaf), c.fits ? "long" : "");
    EXPECT_EQ(traced.find("a name on disk holds at most 255 bytes") != std::string::npos, !c.fits) << traced;
  }
  EXPECT_EQ(temp.Entries("Maps"),
            (std::vector<std::string>{std::string(246, 'a') + ".txt", std::string(247, 'b') + ".txt",
                                      std::string(251, 'c') + ".txt"}));
  // At 256 plain letters the name is one byte too long. Creating a file and making a directory
  // refuse it just as an import does.
  EXPECT_EQ(source->Open(L"Maps\\" + std::wstring(256, L'e'), false, true, true), nullptr);
  EXPECT_FALSE(source->Make_Directories(std::wstring(256, L'f') + L"\\Deeper"));
}

// A link standing in the area, to a read-only file elsewhere: a forced
// delete removes the link, an unforced one leaves it as it would that file,
// and neither changes the file.
TEST_F(Directory, DeleteRemovesALinkAsALinkAndNeverChangesItsTarget) {
  const Temp_Directory outside;
  outside.Write("locked.txt", "outside");
  Make_Read_Only(outside.path / "locked.txt");
  std::filesystem::create_symlink(outside.path / "locked.txt", temp.path / "cached.txt");
  // The target of this link does not exist, so a delete that looked only at what the link leads to
  // would take it for missing.
  std::filesystem::create_symlink(outside.path / "missing.txt", temp.path / "dangling.txt");
  // The unforced pass must come first, because the forced one removes both links.
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "forced" : "not forced");
    EXPECT_EQ(source->Delete_File(L"CACHED.txt", false, force), force ? 1 : 0);
    EXPECT_EQ(source->Delete_File(L"dangling.txt", false, force), force ? 1 : 0);
    const std::vector<std::string> left =
        force ? std::vector<std::string>{} : std::vector<std::string>{"cached.txt", "dangling.txt"};
    EXPECT_EQ(temp.Entries(""), left);
    EXPECT_EQ(outside.Read("locked.txt"), "outside");
    // Mode 0444 must survive the forced delete: clearing the read-only attribute through the link
    // would change the file outside.
    EXPECT_EQ(std::filesystem::status(outside.path / "locked.txt").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                  std::filesystem::perms::others_read);
  }

  // Only a file of our own has its read-only attribute cleared (seen where
  // the test may give a file away, as the super-user).
  temp.Write("theirs.txt", "theirs");
  Make_Read_Only(temp.path / "theirs.txt");
  // Giving a file to another user normally needs the super-user, so for other users this part is
  // skipped.
  if (geteuid() == 0 && chown((temp.path / "theirs.txt").c_str(), 4321, 4321) == 0) {
    // Being unable to clear the attribute counts as a failure, -1, and not as a missing file; the
    // contents and the mode stay as they were.
    EXPECT_EQ(source->Delete_File(L"theirs.txt", false, true), -1);
    EXPECT_EQ(temp.Read("theirs.txt"), "theirs");
    struct stat status;
    ASSERT_EQ(stat((temp.path / "theirs.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
  }
}

TEST(File_source_local_directory_polled, ScanTracksChangesMadeThroughTheSource) {
  Temp_Directory temp;
  temp.Write("Maps/one.map", "1");
  temp.Write("Maps/Deep/two.map", "2");
  temp.Write("top.txt", "t");
  std::filesystem::create_directories(temp.path / "Empty");
  File_service service;
  File_source_local_directory_polled *const polled =
      new File_source_local_directory_polled(service, L"polled", temp.Wide(), false);
  ASSERT_TRUE(polled->Is_Valid());
  // A polled source is its own polled view, so the pointer that comes back is the same one.
  ASSERT_EQ(polled->Get_Polled_View(), polled);
  // The scan has recorded the whole tree, and its records too are found without regard to case.
  EXPECT_NE(polled->Find_File_Record(L"maps\\deep\\TWO.MAP"), nullptr);
  // Empty has no files in it but is listed all the same, so directories have records of their own.
  EXPECT_EQ(List(polled->Search(L"*.*", false, true, true)),
            (std::vector<std::wstring>{L"Empty/", L"Maps/", L"top.txt"}));

  File *const made = polled->Open(L"maps\\new.map", false, true, true);
  ASSERT_NE(made, nullptr);
  made->Release();
  // Creating the file a second time replaces it on disk, and its record must be reused instead of
  // a second one being added.
  File *const remade = polled->Open(L"maps\\new.map", false, true, true);
  remade->Release();
  // The new file follows one.map although it would sort before it. The folder is spelled as in the
  // pattern, not as on disk.
  EXPECT_EQ(List(polled->Search(L"maps\\*.map", false, true, false)),
            (std::vector<std::wstring>{L"maps\\one.map", L"maps\\new.map"}))
      << "a file made again is listed once";

  // File and record go together, and Deep, now empty, is removed from the disk as well.
  EXPECT_EQ(polled->Delete_File_And_Record(L"Maps\\Deep\\two.map"), 1);
  EXPECT_EQ(polled->Find_File_Record(L"maps\\deep\\two.map"), nullptr);
  EXPECT_FALSE(temp.Exists("Maps/Deep"));
  EXPECT_TRUE(polled->Remove_Directory(L"empty"));
  // The directory has also left the recorded tree, so walking to it without creating it finds
  // nothing.
  EXPECT_EQ(polled->Walk_Path(L"Empty", false), nullptr);
  EXPECT_TRUE(polled->Flush());
}

TEST_F(Directory, OnlyRegularFilesOpenAndSpecialFilesNeverBlock) {
  const std::filesystem::path fifo = temp.path / "Languages" / "Language.TXT";
  std::filesystem::create_directories(fifo.parent_path());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  std::string traced;
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traced](const std::string &text) { traced += text; });
  struct Case {
    const char *name;
    bool read;
    bool write;
    bool create;
  };
  // Opening a FIFO for reading alone normally waits for a writer, and for writing alone it waits
  // for a reader, so each way of opening is tried.
  const Case cases[] = {{"read", true, false, false},
                        {"write", false, true, false},
                        {"read and write", true, true, false},
                        {"create", false, true, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The name is looked up without regard to case, so the source does find the FIFO and has to
    // refuse it for what it is.
    File *const file = Open_Within_Seconds(
        [&] { return source->Open(L"languages\\language.txt", c.read, c.write, c.create); }, fifo);
    EXPECT_EQ(file, nullptr);
    if (file != nullptr) {
      file->Release();
    }
  }
  // Restored before traced goes out of scope, as the sink writes into it.
  Set_Diagnostic_Sink(previous);
  EXPECT_NE(traced.find("\"Languages/Language.TXT\" is not a regular file"), std::string::npos) << traced;

  // A regular file beside it opens as before.
  temp.Write("Languages/other.txt", "plain");
  File *const plain = source->Open(L"Languages\\other.txt", true, true, false);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Contents(plain), "plain");
}

TEST_F(Directory, ARefusingSourceNeitherFollowsNorReplacesLinks) {
  const Temp_Directory outside;
  outside.Write("secret.txt", "secret");
  // One link stands for a folder and one for a file, so links are tried both inside a path and at
  // its end.
  std::filesystem::create_directory_symlink(outside.path, temp.path / "Maps");
  std::filesystem::create_symlink(outside.path / "secret.txt", temp.path / "notes.txt");

  using Kind = File_source_local_directory::Entry_Kind;
  temp.Write("Real/file.txt", "real");
  ASSERT_EQ(mkfifo((temp.path / "pipe").c_str(), 0666), 0);
  // The kind describes the entry itself, so a link counts as a link whatever it leads to. Names
  // are matched without regard to case here too.
  EXPECT_EQ(source->Get_Entry_Kind(L"MAPS"), Kind::LINK);
  EXPECT_EQ(source->Get_Entry_Kind(L"notes.txt"), Kind::LINK);
  EXPECT_EQ(source->Get_Entry_Kind(L"real\\FILE.txt"), Kind::REGULAR_FILE);
  EXPECT_EQ(source->Get_Entry_Kind(L"Real"), Kind::FOLDER);
  EXPECT_EQ(source->Get_Entry_Kind(L"pipe"), Kind::OTHER);
  EXPECT_EQ(source->Get_Entry_Kind(L"none.txt"), Kind::MISSING);

  // By default links are followed, for reading and writing alike.
  EXPECT_EQ(Contents(source->Open(L"maps\\secret.txt", true, false, false)), "secret");
  EXPECT_EQ(Contents(source->Open(L"notes.txt", true, false, false)), "secret");

  // From here on the source refuses links, so the checks that it follows them had to come before.
  source->Refuse_Links();
  std::string traced;
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traced](const std::string &text) { traced += text; });
  EXPECT_EQ(source->Open(L"Maps\\secret.txt", true, false, false), nullptr);
  // Were the link followed, made.txt would be created in the outside directory.
  EXPECT_EQ(source->Open(L"Maps\\made.txt", false, true, true), nullptr);
  EXPECT_EQ(source->Open(L"notes.txt", true, false, false), nullptr);
  EXPECT_EQ(source->Open(L"notes.txt", false, true, false), nullptr);
  EXPECT_EQ(source->Open(L"notes.txt", false, true, true), nullptr) << "the link is not deleted to make room";
  EXPECT_FALSE(source->Make_Directories(L"maps\\Deep"));
  // A link on the way is a failure, -1, and not the 0 of a missing file, even though the delete is
  // forced.
  EXPECT_EQ(source->Delete_File(L"Maps\\secret.txt", false, true), -1);
  EXPECT_EQ(source->Open_Subdirectory(L"Maps", false, false), nullptr);
  Set_Diagnostic_Sink(previous);
  // The message names the part of the path that is the link, not the whole name asked for.
  EXPECT_NE(traced.find("\"Maps\" is a link"), std::string::npos) << traced;
  EXPECT_NE(traced.find("\"notes.txt\" is a link"), std::string::npos) << traced;

  EXPECT_EQ(outside.Read("secret.txt"), "secret");
  // Only the first entry is looked at, and the two checks after this one rule out the files that
  // the refused calls could have made.
  EXPECT_EQ(std::filesystem::directory_iterator(outside.path)->path().filename(), "secret.txt");
  EXPECT_FALSE(outside.Exists("made.txt"));
  EXPECT_FALSE(outside.Exists("Deep"));
  // The link itself must still stand, as the create call above may not remove it to make room.
  EXPECT_TRUE(std::filesystem::is_symlink(temp.path / "notes.txt"));

  // Real folders and files below the root are still made and written.
  File *const made = source->Open(L"Real\\made.txt", false, true, true);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Write("ok", 2, 0));
  made->Release();
  EXPECT_EQ(temp.Read("Real/made.txt"), "ok");
}

}  // namespace file_source_test
