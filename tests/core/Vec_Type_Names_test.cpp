/*
 * Checks the keyword table that belongs to each instance of Vec2 and Vec3, looking up ids by word
 * and words by id. The float instances have the plain name, while the others carry their element
 * type in brackets.
 */
#include "core/Keyword_Table.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

#include <gtest/gtest.h>

#include <string>

namespace vec_type_names_test {

TEST(Vec_Type_Names, EachInstanceKnowsOnlyItsOwnWord) {
  struct Case {
    const Keyword_Table &table;
    int32_t id;
    const char *word;
  };
  // Vec2 ids start at 100 and Vec3 ids at 200, and the same last digit means the same element
  // type: 105 and 205 are both uInt8.
  const Case cases[] = {
      {Vec2<float>::Type_Names, 100, "Vec2"}, {Vec3<float>::Type_Names, 200, "Vec3"},
      {Vec2<double>::Type_Names, 101, "Vec2<double>"}, {Vec3<double>::Type_Names, 201, "Vec3<double>"},
      {Vec2<uInt64>::Type_Names, 102, "Vec2<uInt64>"}, {Vec3<uInt64>::Type_Names, 202, "Vec3<uInt64>"},
      {Vec2<uInt32>::Type_Names, 103, "Vec2<uInt32>"}, {Vec3<uInt32>::Type_Names, 203, "Vec3<uInt32>"},
      {Vec2<uInt16>::Type_Names, 104, "Vec2<uInt16>"}, {Vec3<uInt16>::Type_Names, 204, "Vec3<uInt16>"},
      {Vec2<uInt8>::Type_Names, 105, "Vec2<uInt8>"}, {Vec3<uInt8>::Type_Names, 205, "Vec3<uInt8>"},
      {Vec2<Int64>::Type_Names, 106, "Vec2<Int64>"}, {Vec3<Int64>::Type_Names, 206, "Vec3<Int64>"},
      {Vec2<Int32>::Type_Names, 107, "Vec2<Int32>"}, {Vec3<Int32>::Type_Names, 207, "Vec3<Int32>"},
      {Vec2<Int16>::Type_Names, 108, "Vec2<Int16>"}, {Vec3<Int16>::Type_Names, 208, "Vec3<Int16>"},
      {Vec2<Int8>::Type_Names, 109, "Vec2<Int8>"}, {Vec3<Int8>::Type_Names, 209, "Vec3<Int8>"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.table.Get_Id(c.word), c.id) << c.word;
    // Stops before the next line, since building a std::string from a null pointer is undefined.
    ASSERT_NE(c.table.Get_Text(c.id), nullptr) << c.word;
    EXPECT_EQ(std::string(c.table.Get_Text(c.id)), c.word);
  }
  // Words and ids of a sibling instance must not be found, even when they differ by a single
  // letter as Int8 and uInt8 do.
  EXPECT_EQ(Vec2<float>::Type_Names.Get_Id("Vec3"), NO_KEYWORD);
  EXPECT_EQ(Vec3<Int8>::Type_Names.Get_Id("Vec3<uInt8>"), NO_KEYWORD);
  EXPECT_EQ(Vec3<float>::Type_Names.Get_Text(100), nullptr);
}

}  // namespace vec_type_names_test
