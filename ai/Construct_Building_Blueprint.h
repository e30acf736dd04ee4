#pragma once

#include "ai/Compound_Schedule_Entry_Blueprint.h"
#include "ai/Schedule_Entry_Blueprint.h"

class Object_Finder_Blueprint;
class Text_File_Parser;

// The shared entry blueprint of one finder of building markers; its entries
// construct a building on the first marker that passes the placement test,
// with workers.
class Construct_Building_Blueprint : public Schedule_Entry_Blueprint {
 public:
  explicit Construct_Building_Blueprint(Object_Finder_Blueprint &target) : target(target) {}

  std::unique_ptr<Schedule_Entry> Create_Entry(Schedule &schedule) const override;
  std::string Target_Name() const override;
  Object_Finder_Blueprint &Get_Finder() const { return target; }

  // Reads a finder reference (consuming it) and returns the one blueprint for
  // that target, made on first use; null when the line names none.
  static Construct_Building_Blueprint *Get(Text_File_Parser &parser);
  static Construct_Building_Blueprint *Get(Object_Finder_Blueprint &finder);
  // Deletes every blueprint of the kind.
  static void Destroy_All();

 private:
  Object_Finder_Blueprint &target;
};

class Object_Finder_Blueprint;

// An entry line that adds one Construct_Specific_Building_Entry per building
// marker the finder finds in the settlement when the schedule starts, in the
// finder's order.
class Construct_Specific_Building_Blueprint : public Compound_Schedule_Entry_Blueprint {
 public:
  // The finder belongs to the game set.
  explicit Construct_Specific_Building_Blueprint(Object_Finder_Blueprint &finder) : finder(finder) {}

  void Add_Entries(Server_Settlement &settlement, Settlement_Schedule &schedule,
                   std::vector<std::unique_ptr<Schedule_Entry>> &entries) const override;
  std::string Describe() const override;

  Object_Finder_Blueprint &Get_Finder() const { return finder; }

 private:
  Object_Finder_Blueprint &finder;
};
