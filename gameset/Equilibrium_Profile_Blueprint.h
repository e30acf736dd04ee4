#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <map>
#include <vector>

// Which of a computer player's lost characters and buildings its
// equilibrium schedule replaces, and in which order. Blueprints are kept by
// their id, so that the profile reads and ranks alike in every run.
class Equilibrium_Profile_Blueprint : public Named_Blueprint {
 public:
  // The rank of the first REPLACE_AS_PRIORITY line; each new blueprint
  // listed after it ranks one higher, and every listed blueprint above the
  // unlisted ones (rank 0).
  static constexpr int32_t FIRST_PRIORITY = 3478682;

  struct Ranked_Blueprint {
    const Blueprint *blueprint;
    int32_t priority;
  };

  explicit Equilibrium_Profile_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Equilibrium Profile"; }
  // REPLACE_AS_PRIORITY and DO_NOT_REPLACE, each with a blueprint
  // reference; a reference that names no blueprint is passed over.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // False only for a blueprint listed under DO_NOT_REPLACE.
  bool May_Replace(const Blueprint *blueprint) const;
  // 0 for a blueprint not listed under REPLACE_AS_PRIORITY.
  int32_t Get_Priority(const Blueprint *blueprint) const;

  // For listings: the ranked blueprints in the order they were listed
  // (rising priority), and the never-replaced ones in blueprint id order.
  std::vector<Ranked_Blueprint> Get_Ranked_Blueprints() const;
  std::vector<const Blueprint *> Get_Never_Replaced() const;

  static inline Named_Blueprint_Mapper<Equilibrium_Profile_Blueprint> Registry;

 private:
  int32_t nextPriority = FIRST_PRIORITY;
  std::map<int32_t, Ranked_Blueprint> priorities;
  std::map<int32_t, const Blueprint *> neverReplaced;
};
