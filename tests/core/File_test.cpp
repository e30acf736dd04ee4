/*
 * Checks what File builds on top of its virtual calls, using an in-memory file whose time, map
 * count and reference count can be inspected. No disk is involved, so times such as 500 and 501
 * can be set directly.
 */
#include "core/File.h"
#include "core/File_Contents_View.h"
#include "tests/core/Memory_File.h"

#include <gtest/gtest.h>

namespace file_test {

TEST(File, NewerOnlyWhenStrictlyLater) {
  Memory_File *const a = new Memory_File({}, 500);
  Memory_File *const b = new Memory_File({}, 500);
  EXPECT_FALSE(a->Is_Newer_Than(*b));
  EXPECT_FALSE(b->Is_Newer_Than(*a));
  b->time = 501;
  EXPECT_TRUE(b->Is_Newer_Than(*a));
  EXPECT_FALSE(a->Is_Newer_Than(*b));
  a->Release();
  b->Release();
}

TEST(File, SameContentsComparesSizesThenBytes) {
  Memory_File *const emptyA = new Memory_File();
  Memory_File *const emptyB = new Memory_File();
  EXPECT_TRUE(emptyA->Has_Same_Contents(*emptyB));
  EXPECT_EQ(emptyA->maps + emptyB->maps, 0) << "nothing is mapped for empty files";

  Memory_File *const abc = new Memory_File({'a', 'b', 'c'});
  Memory_File *const abd = new Memory_File({'a', 'b', 'd'});
  Memory_File *const abc2 = new Memory_File({'a', 'b', 'c'});
  EXPECT_FALSE(abc->Has_Same_Contents(*abd));
  EXPECT_TRUE(abc->Has_Same_Contents(*abc2));
  EXPECT_FALSE(abc->Has_Same_Contents(*emptyA));
  for (Memory_File *const file : {emptyA, emptyB, abc, abd, abc2}) {
    file->Release();
  }
}

TEST(File, ViewHoldsTheFileAndGivesTheBytesBack) {
  Memory_File *const file = new Memory_File({'x', 'y', 'z'});
  // The arguments are length then offset, so the view covers "yz". It holds its own reference,
  // making two with the creator's, and drops it when reset. Three bytes from offset 1 would need a
  // fourth byte, so that view comes back null.
  std::unique_ptr<File_Contents_View> view = file->Create_View(2, 1);
  ASSERT_TRUE(view);
  EXPECT_EQ(file->Reference_Count(), 2);
  EXPECT_EQ(view->Get_Data()[0], 'y');
  EXPECT_FALSE(file->Create_View(3, 1)) << "a view past the end fails";
  view.reset();
  EXPECT_EQ(file->Reference_Count(), 1);
  file->Release();
}

}  // namespace file_test
