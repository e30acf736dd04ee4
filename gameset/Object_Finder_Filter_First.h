#pragma once

#include "gameset/Object_Finder_Counted_Judging.h"

// The first objects of its sub-finder's for which the equation holds, as
// many as the count; objects after the last one taken are not judged. A
// count of 0 (or none) stops at the first object that fails, so it takes
// every object that passes only while none has failed.
class Object_Finder_Filter_First : public Object_Finder_Counted_Judging {
 public:
  Object_Finder_Filter_First();
  ~Object_Finder_Filter_First() override;
  // The quoted equation name, the count value, then the sub-finder's line;
  // a count that does not read leaves it absent.
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;

 private:
  template <typename Object>
  bool Find(Object &context, std::list<Object *> &results) const;

};
