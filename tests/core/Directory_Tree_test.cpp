/*
 * Checks name matching, the in-memory tree of file records and the searches that list it. One
 * matcher treats '*' and '?' as wildcards, as searches do; the other takes them literally, and
 * lookups in the tree must agree with it. Records are filed under directories by path, and
 * additions, renames and removals must leave lookups in step with the tree's lists. The search
 * tests turn results into strings and compare their order as well as their content.
 */
#include "core/File_record.h"
#include "core/File_search.h"
#include "core/File_search_multiple_file_source.h"
#include "core/File_service.h"
#include "core/Match_Wildcard.h"
#include "core/Multiple_file_source.h"
#include "core/Polled_file_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace directory_tree_test {

namespace {

// Calls Next until it returns null. A null search counts as one without results, and directories
// get a trailing slash so that expected lists can tell them from files.
std::vector<std::wstring> List(File_search *search, const bool withPath) {
  std::vector<std::wstring> results;
  if (search == nullptr) {
    return results;
  }
  bool isDirectory = false;
  for (const wchar_t *r = search->Next(withPath, &isDirectory); r != nullptr; r = search->Next(withPath, &isDirectory)) {
    // The flag describes the result just returned, so both are stored before Next runs again.
    results.push_back(std::wstring(r) + (isDirectory ? L"/" : L""));
  }
  return results;
}

void Add_Files(Polled_file_source &tree, const std::vector<std::wstring> &paths) {
  for (const std::wstring &path : paths) {
    // The tree takes over the new record and makes the directories its path names.
    tree.Add_Record(new File_record, path);
  }
}

}  // namespace

TEST(Match_Wildcard, Table) {
  struct Case {
    const wchar_t *pattern;
    const wchar_t *name;
    bool matches;
  };
  // For "*ab" against "aab" the star stops at the first 'a'; 'b' then meets the second 'a' and the
  // match fails for good. "*b" succeeds because its star runs on to the 'b'.
  const Case cases[] = {
      {L"*.*", L"README", true},  // a name without a dot ends in one
      {L"*.*", L"a.b.c", true},
      {L"*", L"anything.at.all", true},
      {L"*.txt", L"a.TXT", true},
      {L"*.txt", L"a.txt.bak", false},
      {L"abc", L"ABC", true},
      {L"abc", L"abcd", false},
      {L"abc", L"abc.", true},
      {L"a?c", L"aXc", true},
      {L"a?c", L"ac", false},
      {L"*ab", L"aab", false},  // no backtracking inside the name
      {L"*b", L"aab", true},
      {L"**.txt", L"a.txt", true},  // a run of stars is one star
      {L"**.txt", L"a.txb", false},
      {L"**a", L"a", true},
      {L"**a", L"b", false},
      {L"Interface", L"interface", true},
      {L"", L"", false},
      {L"", L"a", false},
      // Whole characters count: each of these shares its low 8 bits with
      // the other side, and only ASCII letters fold.
      {L"\u0141.txt", L"A.txt", false},
      {L"Basi\u0163 Economy.lvl", L"Basic Economy.lvl", false},
      {L"B\u043Fsic", L"Basic", false},  // U+043F is 0x3F, '?', below
      {L"\u0100", L"", false},           // U+0100 is 0x00, a name's end
      {L"\u012E", L"", false},           // U+012E is 0x2E, '.'
      {L"\u00C9", L"\u00E9", false},
      {L"Basi\u0163 Economy.lvl", L"BASI\u0163 economy.LVL", true},
      {L"\U0001F600.sav", L"\U0001F600.sav", true},
      {L"\U0001F600.sav", L"\U0002F600.sav", false},
      {L"B?sic", L"B\u043Fsic", true},
      {L"*\u0163.lvl", L"Basi\u0163.lvl", true},
  };
  for (const Case &c : cases) {
    // The result is a count, and nonzero means a match. An empty pattern consumes nothing, so it
    // does not match even an empty name.
    EXPECT_EQ(Match_Wildcard(c.pattern, c.name) != 0, c.matches) << c.pattern << L" vs " << c.name;
  }
  EXPECT_EQ(Match_Wildcard(L"abc", L"abc"), 3u) << "the count of pattern units consumed";
}

// A name asked for by itself: '*' and '?' are its own characters.
TEST(Match_Name, Table) {
  // Case and a single trailing dot on either side make no difference, but an empty name matches
  // nothing, not even another empty one.
  const struct {
    const wchar_t *asked;
    const wchar_t *name;
    bool matches;
  } cases[] = {
      {L"B?sic.lvl", L"Basic.lvl", false},
      {L"B?sic.lvl", L"B?sic.lvl", true},
      {L"*.lvl", L"a.lvl", false},
      {L"*.lvl", L"*.LVL", true},
      {L"*", L"", false},
      {L"abc", L"ABC.", true},
      {L"abc.", L"abc", true},
      {L"abc", L"abcd", false},
      {L"Basi\u0163.lvl", L"Basic.lvl", false},
      {L"", L"", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Match_Name(c.asked, c.name), c.matches) << c.asked << L" vs " << c.name;
  }
}

TEST(Polled_file_source, LookupsIgnoreCaseAndDotsNameNodes) {
  Polled_file_source root(L"root", nullptr);
  Add_Files(root, {L"Maps\\a.txt", L"Maps\\Deep\\Er\\b.bin", L"top.txt"});

  Polled_file_source *directory = nullptr;
  File_record *const a = root.Find_File_Record(L"MAPS\\A.TXT", &directory);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Get_Name(), L"a.txt");
  // The second argument receives the directory holding the record, the same node a lookup by name
  // returns.
  EXPECT_EQ(directory, root.Find_Subdirectory(L"maps", false));

  std::wstring path;
  // The path is built from the stored names, so it has the spelling used on adding and not the one
  // asked for.
  root.Find_File_Record(L"maps\\deep\\er\\B.BIN")->Get_Path(path);
  EXPECT_EQ(path, L"Maps\\Deep\\Er\\b.bin") << "both directories were made on adding";
  root.Find_File_Record(L"top.txt")->Get_Path(path);
  EXPECT_EQ(path, L"top.txt");
  root.Find_Subdirectory(L"Maps", false)->Get_Path(path);
  EXPECT_EQ(path, L"Maps") << "the root's own name is never part of a path";

  Polled_file_source *const maps = root.Find_Subdirectory(L"Maps", false);
  EXPECT_EQ(maps->Find_Subdirectory(L".", false), maps);
  EXPECT_EQ(maps->Find_Subdirectory(L"..", false), &root);
  // The ".." step goes back to the root, so both paths end at the same node.
  EXPECT_EQ(root.Walk_Path(L"Maps\\..\\Maps\\Deep", false), root.Walk_Path(L"maps\\deep", false));
  EXPECT_EQ(root.Walk_Path(L"Maps\\Nowhere", false), nullptr);
  EXPECT_EQ(root.Find_File_Record(L"Nowhere\\a.txt", &directory), nullptr);
  // The pointer still held Maps from the lookup above, so a failed lookup has to clear it.
  EXPECT_EQ(directory, nullptr);
  EXPECT_FALSE(root.Add_Record(new File_record, L"..\\escape.txt")) << "nothing lies above the root";
}

TEST(Polled_file_source, DuplicatesRemovalAndSubdirectories) {
  Polled_file_source root(L"root", nullptr);
  File_record *const first = new File_record;
  File_record *const second = new File_record;
  root.Add_Record(first, L"d\\x.txt");
  root.Add_Record(second, L"D\\X.TXT");
  EXPECT_EQ(root.Walk_Path(L"d", false)->Files().size(), 2u) << "no check for an existing name";
  // Of two records whose names differ only in case, the one added first answers.
  EXPECT_EQ(root.Find_File_Record(L"d\\x.txt"), first);

  File_record *const removed = root.Remove_File_Record(L"d\\x.txt");
  EXPECT_EQ(removed, first);
  EXPECT_EQ(removed->Get_Directory(), root.Walk_Path(L"d", false)) << "unlinked, not deleted";
  // Removal hands the record back to the caller, who has to delete it.
  delete removed;
  // With the first record gone, the later one of the same name is found.
  EXPECT_EQ(root.Find_File_Record(L"d\\x.txt"), second);
  EXPECT_EQ(root.Remove_File_Record(L"d\\missing"), nullptr);

  // The directory goes although it still holds a file, and the pointer to that record is not used
  // afterwards.
  EXPECT_TRUE(root.Remove_Subdirectory(L"D"));
  EXPECT_EQ(root.Walk_Path(L"d", false), nullptr);
  EXPECT_FALSE(root.Remove_Subdirectory(L"d"));
  EXPECT_EQ(root.New_Record(), nullptr);
  EXPECT_TRUE(root.Refresh());
}

// Lookups go through an index by folded name; they must find exactly what a
// scan of the list with the matcher finds, odd characters included.
TEST(Polled_file_source, IndexedLookupsFindWhatAScanFinds) {
  // U+0141 shares its low 8 bits with 'A', U+012E with '.', U+0100 and
  // U+0300 with the end of a name: none of them may stand for those.
  const std::vector<std::wstring> stored = {
      L"Maps", L"MAPS", L"maps.", L"a.txt", L"A.TXT", L"\u0141.txt", L"readme", L"README.", L"abc.",
      L"abc.\u0100", L"abc\u0100", L"x.y", L"x\u012Ey", L"t*", L"t?", L"a.b.", L"a.b", L"\u0100", L".", L"..x",
      std::wstring(L"n\0tail", 6), L"q.r\u0100\u0300"};
  // The stored names are asked for too, along with variants in case, trailing dots and odd
  // characters. Explicit lengths keep the text behind an embedded zero, which a plain literal
  // would lose.
  std::vector<std::wstring> lookups = stored;
  lookups.insert(lookups.end(), {L"MAPS.", L"abc", L"ABC.\u0200", L"abc.\u0100\u0100", L"X.Y", L"x.y.",
                                 L"\u0141.TXT", L"a\u0100", L"", L"*.txt", L"t\u013F", L"?", L"Readme.",
                                 std::wstring(L"n\0other", 7), L"N", L"Q.R"});
  Polled_file_source root(L"root", nullptr);
  for (const std::wstring &name : stored) {
    root.Append_Record(new File_record, name);
    // The same names go in as files and as directories, so both kinds of lookup face the same
    // duplicates.
    root.Create_Subdirectory(name);
  }
  for (const std::wstring &lookup : lookups) {
    const File_record *scannedRecord = nullptr;
    for (const auto &record : root.Files()) {
      // The first match in list order is the expected one: "MAPS." matches "Maps", "MAPS" and
      // "maps.", and "Maps" must be returned.
      if (scannedRecord == nullptr && Match_Name(lookup, record->Get_Name())) {
        scannedRecord = record.get();
      }
    }
    const Polled_file_source *scannedDirectory = nullptr;
    for (const auto &child : root.Subdirectories()) {
      if (scannedDirectory == nullptr && Match_Name(lookup, child->Get_Name())) {
        scannedDirectory = child.get();
      }
    }
    EXPECT_EQ(root.Find_File_Record(lookup), scannedRecord) << lookup;
    // These two name the directory itself and its parent, not a child, so a scan of the children
    // is no guide.
    if (lookup != L"." && lookup != L"..") {
      EXPECT_EQ(root.Find_Subdirectory(lookup, false), scannedDirectory) << lookup;
    }
  }
}

// A name in another language, or holding a wildcard, is no other file's name.
TEST(Polled_file_source, LookupsCompareWholeCharactersAndTakeWildcardsAsThemselves) {
  Polled_file_source root(L"root", nullptr);
  // The names differ in one character: U+0163 has the low 8 bits 0x63, which is 'c'.
  Add_Files(root, {L"Save_Games\\Basic Economy.lvl", L"Save_Games\\Basi\u0163 Economy.lvl"});
  const struct {
    const wchar_t *asked;
    // Null means that the lookup must fail. U+0463 also ends in 0x63 and U+0141 in 0x41, 'A', so a
    // comparison of low bytes would wrongly find files in those rows.
    const wchar_t *found;
  } cases[] = {
      {L"save_games\\basic economy.LVL", L"Basic Economy.lvl"},
      {L"Save_Games\\BASI\u0163 Economy.lvl", L"Basi\u0163 Economy.lvl"},
      {L"Save_Games\\Basi\u0463 Economy.lvl", nullptr},
      {L"Save_Games\\B\u043Fsic Economy.lvl", nullptr},
      {L"Save_Games\\B?sic Economy.lvl", nullptr},
      {L"Save_Games\\*.lvl", nullptr},
      {L"S\u0141ve_Games\\Basic Economy.lvl", nullptr},
  };
  for (const auto &c : cases) {
    const File_record *const record = root.Find_File_Record(c.asked);
    if (c.found == nullptr) {
      EXPECT_EQ(record, nullptr) << c.asked;
    } else {
      ASSERT_NE(record, nullptr) << c.asked;
      EXPECT_EQ(record->Get_Name(), c.found);
    }
  }
}

TEST(Polled_file_source, RenamesAndRemovalsKeepLookupsInStep) {
  Polled_file_source root(L"root", nullptr);
  File_record *const first = new File_record;
  File_record *const second = new File_record;
  root.Append_Record(first, L"Idle.Anim3");
  root.Append_Record(second, L"Walk.Anim3");

  // Both records now have the same name apart from case, and the one earlier in the list answers.
  EXPECT_TRUE(root.Rename_Record(second, L"IDLE.ANIM3"));
  EXPECT_EQ(root.Find_File_Record(L"idle.anim3"), first) << "a rename keeps the record's place in the list";
  EXPECT_EQ(root.Find_File_Record(L"walk.anim3"), nullptr) << "the old name is gone";
  EXPECT_EQ(root.Files()[1]->Get_Name(), L"IDLE.ANIM3");

  EXPECT_TRUE(root.Rename_Record(first, L"Death.Anim3"));
  // Once the first record gives up the name, the second must be found under it.
  EXPECT_EQ(root.Find_File_Record(L"Idle.anim3"), second);
  EXPECT_EQ(root.Find_File_Record(L"DEATH.anim3"), first);

  // Unlinking leaves the record to the caller. It is deleted only after the two refused calls
  // below, which still receive its pointer.
  EXPECT_TRUE(root.Unlink_Record(second));
  EXPECT_EQ(root.Find_File_Record(L"idle.anim3"), nullptr);
  EXPECT_FALSE(root.Rename_Record(second, L"Back.Anim3")) << "an unlinked record is not filed here";
  EXPECT_FALSE(root.Unlink_Record(second));
  delete second;
  Polled_file_source other(L"root", nullptr);
  // The record is filed in another tree, so the call is refused and the name stays.
  EXPECT_FALSE(other.Rename_Record(first, L"Stolen.Anim3"));
  EXPECT_EQ(first->Get_Name(), L"Death.Anim3");

  Polled_file_source *const troop = root.Create_Subdirectory(L"Troop 1");
  EXPECT_EQ(root.Find_Subdirectory(L"TROOP 1", false), troop);
  EXPECT_TRUE(root.Remove_Subdirectory(L"troop 1"));
  EXPECT_EQ(root.Find_Subdirectory(L"Troop 1", false), nullptr);
  // The flag asks for a missing directory to be made. The pointer from before the removal is no
  // longer valid, so the checks below use the new one.
  Polled_file_source *const again = root.Find_Subdirectory(L"TROOP 1", true);
  EXPECT_EQ(root.Walk_Path(L"troop 1", false), again);
  EXPECT_EQ(root.Subdirectories().size(), 1u);
}

TEST(File_search, TreeSearchesListDirectoriesFirstAndTopLevelFirst) {
  File_service service;
  File_search_multiple_file_source *const tree = new File_search_multiple_file_source(service);
  // The order of adding matters: b is made before a, and the listings below keep that order
  // instead of sorting.
  Add_Files(*tree, {L"z.txt", L"b\\inner.txt", L"a\\deep\\x.txt", L"a\\y.dat", L"top.dat"});
  // Makes a directory without files, which a listing must still show.
  tree->Walk_Path(L"empty", true);

  // The flags ask, in order, to descend into subdirectories, to list files and to list
  // directories. The temporary that owns the search lives to the end of the full expression, so
  // the raw pointer stays valid while List runs.
  EXPECT_EQ(List(tree->Search(L"*.*", false, true, true).get(), true),
            (std::vector<std::wstring>{L"b/", L"a/", L"empty/", L"z.txt", L"top.dat"}));
  EXPECT_EQ(List(tree->Search(L"*.txt", false, true, false).get(), true), (std::vector<std::wstring>{L"z.txt"}));
  EXPECT_EQ(List(tree->Search(L"A\\*.*", false, true, true).get(), true),
            (std::vector<std::wstring>{L"A\\deep/", L"A\\y.dat"}))
      << "the prefix is the pattern's directory part as given";
  EXPECT_EQ(List(tree->Search(L"a\\*.*", false, true, true).get(), false),
            (std::vector<std::wstring>{L"deep/", L"y.dat"}));
  // Matches at the top come before those in subdirectories, and b is again visited before a.
  EXPECT_EQ(List(tree->Search(L"*.txt", true, true, false).get(), true),
            (std::vector<std::wstring>{L"z.txt", L"b\\inner.txt", L"a\\deep\\x.txt"}));
  // The top-level directories all come before a\\deep, although a itself is listed ahead of empty.
  EXPECT_EQ(List(tree->Search(L"*.*", true, false, true).get(), true),
            (std::vector<std::wstring>{L"b/", L"a/", L"empty/", L"a\\deep/"}));
  // Passes whether the search comes back null or merely has no results, since List treats both
  // alike.
  EXPECT_TRUE(List(tree->Search(L"missing\\*.*", true, true, true).get(), true).empty());
}

TEST(File_search, ListSearchNamesEachPathOnce) {
  File_service service;
  File_search_multiple_file_source *const data = new File_search_multiple_file_source(service);
  File_search_multiple_file_source *const saved = new File_search_multiple_file_source(service);
  Add_Files(*data, {L"Maps\\one.map", L"common.txt"});
  Add_Files(*saved, {L"maps\\ONE.MAP", L"maps\\two.map", L"COMMON.TXT", L"own.txt"});
  Multiple_file_source *const list = new Multiple_file_source(service, true);
  // The order of the sources matters. Where both hold a path, the spelling of the first is listed,
  // so COMMON.TXT and ONE.MAP do not appear.
  list->Add_Source(data);
  list->Add_Source(saved);

  // The file two.map exists only in the second source, under "maps", but is listed under "Maps",
  // the first source's spelling of the directory.
  EXPECT_EQ(List(list->Search(L"*.*", true, true, false).get(), true),
            (std::vector<std::wstring>{L"common.txt", L"own.txt", L"Maps\\one.map", L"Maps\\two.map"}));

  // A list without sources must still be searchable and give no results.
  Multiple_file_source *const empty = new Multiple_file_source(service, true);
  EXPECT_TRUE(List(empty->Search(L"*.*", true, true, true).get(), true).empty());
}

}  // namespace directory_tree_test
