/*
 * Checks the shared table that turns reason ids into names: ids are handed out in sequence, and
 * ids outside the table give a fixed text. Registrations last beyond the test that makes them, so
 * the expectations are relative to Count() or to an id just returned.
 */
#include "core/Safe_Reference_Reason_Table.h"

#include <gtest/gtest.h>

#include <string>

namespace safe_reference_reason_table_test {

TEST(Safe_Reference_Reason_Table, NamesOfFixedAndUnknownIds) {
  // One past the last valid id, hence the first unknown one.
  const int32_t length = Safe_Reference_Reason_Table::Count();
  const struct {
    int32_t reason;
    std::string name;
  } cases[] = {
      {0, "Unspecified"},
      {1, "Registered as Corpse"},
      {-1, "Reason Not Registered"},
      {length, "Reason Not Registered"},
      {INT32_MIN, "Reason Not Registered"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Safe_Reference_Reason_Table::Get_Name(c.reason), c.name) << c.reason;
  }
}

TEST(Safe_Reference_Reason_Table, RegisteringAppendsEvenARepeatedName) {
  const int32_t first = Safe_Reference_Reason_Table::Register("Destruction Register");
  const char *const kept = Safe_Reference_Reason_Table::Get_Name(first);
  const int32_t second = Safe_Reference_Reason_Table::Register("Destruction Register");
  // Ids 0 and 1 are fixed, and other tests may have registered more before this one.
  EXPECT_GE(first, 2);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(Safe_Reference_Reason_Table::Count(), second + 1);
  EXPECT_STREQ(Safe_Reference_Reason_Table::Get_Name(second), "Destruction Register");
  for (int i = 0; i < 100; ++i) {
    Safe_Reference_Reason_Table::Register("Client Group " + std::to_string(i));
  }
  // Names handed out earlier stay valid while the table grows.
  EXPECT_EQ(kept, Safe_Reference_Reason_Table::Get_Name(first));
  EXPECT_STREQ(kept, "Destruction Register");
}

}  // namespace safe_reference_reason_table_test
