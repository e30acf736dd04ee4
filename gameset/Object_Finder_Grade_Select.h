#pragma once

#include "gameset/Object_Finder_Counted_Judging.h"

#include <cstdint>
#include <vector>

// The objects of its sub-finder's with the highest (or lowest) grades, as
// many as the count, best first and the earlier first among equals. A count
// of 0 (or none) grades and orders them all; a count that takes them all
// anyway keeps the found order without grading.
class Object_Finder_Grade_Select : public Object_Finder_Counted_Judging {
 public:
  Object_Finder_Grade_Select();
  ~Object_Finder_Grade_Select() override;
  // BY_HIGHEST or BY_LOWEST, the quoted equation name, the count value,
  // then the sub-finder's line; a count that does not read leaves it absent.
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;

 private:
  template <typename Object>
  bool Find(Object &context, std::list<Object *> &results) const;
  // The index of the best grade still in the running, or none.
  int64_t Best(const std::vector<float> &grades) const;

  bool byLowest = true;
  float startGrade;
};
