/*
 * Checks the map that files blueprints under both id and name, using a fake kind that records its
 * own deletion. The test fills the map, tries blueprints whose id or name is taken, looks others
 * up, walks them in order and finally has the map destroy what it holds.
 */
#include "gameset/Named_Blueprint_Mapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace blueprint_mapper_test {

namespace {

// Stands in for a blueprint kind: an id, a name and a record of deletions.
class Fake_Blueprint {
 public:
  Fake_Blueprint(const int32_t id, std::string name, std::vector<int32_t> &deleted)
      : id(id), name(std::move(name)), deleted(deleted) {}
  ~Fake_Blueprint() { deleted.push_back(id); }
  int32_t Get_Id() const { return id; }
  const std::string &Get_Name() const { return name; }

 private:
  int32_t id;
  std::string name;
  std::vector<int32_t> &deleted;
};

}  // namespace

TEST(Named_Blueprint_Mapper, FilesByIdAndCaseBlindKeyAndRefusesTakenOnes) {
  std::vector<int32_t> deleted;
  Named_Blueprint_Mapper<Fake_Blueprint> mapper;
  Named_Blueprint_Mapper<Fake_Blueprint>::Iterator empty = mapper.Begin();
  EXPECT_EQ(mapper.Get_Next(empty), nullptr);

  Fake_Blueprint *const archer = new Fake_Blueprint(12, "Archer", deleted);
  Fake_Blueprint *const peasant = new Fake_Blueprint(-3, "Peasant", deleted);
  Fake_Blueprint *const caf = new Fake_Blueprint(40, "Caf\xC9", deleted);
  EXPECT_TRUE(mapper.Add_With_Name(archer));
  EXPECT_TRUE(mapper.Add_With_Name(peasant));
  EXPECT_TRUE(mapper.Add_With_Name(caf));

  // These two live on the stack, so the map must not keep or delete them when it refuses them. A
  // refusal must also leave nothing half filed: neither the id 50 nor the name "Spearman" may be
  // found afterwards.
  Fake_Blueprint sameName(50, "ARCHER", deleted);
  Fake_Blueprint sameId(12, "Spearman", deleted);
  EXPECT_FALSE(mapper.Add_With_Name(&sameName));
  EXPECT_FALSE(mapper.Add_With_Name(&sameId));
  EXPECT_FALSE(mapper.Add(&sameId));
  EXPECT_EQ(mapper.Find_By_Name("Spearman"), nullptr);
  EXPECT_EQ(mapper.Find_By_Id(50), nullptr);

  for (const char *name : {"Archer", "archer", "aRcHeR"}) {
    EXPECT_EQ(mapper.Find_By_Name(name), archer) << name;
  }
  EXPECT_EQ(mapper.Find_By_Name("Caf\xC9"), caf);
  // Only ASCII letters lose their case. The bytes C9 and E9 are the two cases of one letter in
  // Latin-1, but here they stay different.
  EXPECT_EQ(mapper.Find_By_Name("caf\xE9"), nullptr);
  EXPECT_EQ(mapper.Find_By_Id(-3), peasant);

  // A walk visits ascending ids, signed.
  Named_Blueprint_Mapper<Fake_Blueprint>::Iterator walk = mapper.Begin();
  EXPECT_EQ(mapper.Get_Next(walk), peasant);
  EXPECT_EQ(mapper.Get_Next(walk), archer);
  EXPECT_EQ(mapper.Get_Next(walk), caf);
  EXPECT_EQ(mapper.Get_Next(walk), nullptr);
  EXPECT_EQ(mapper.Get_Next(walk), nullptr);

  mapper.Destroy_All();
  // Deletion follows ascending ids, and the two refused blueprints are not in the record.
  EXPECT_EQ(deleted, (std::vector<int32_t>{-3, 12, 40}));
  EXPECT_EQ(mapper.Find_By_Name("Archer"), nullptr);
  EXPECT_EQ(mapper.Find_By_Id(12), nullptr);
  Named_Blueprint_Mapper<Fake_Blueprint>::Iterator after = mapper.Begin();
  EXPECT_EQ(mapper.Get_Next(after), nullptr);
}

}  // namespace blueprint_mapper_test
