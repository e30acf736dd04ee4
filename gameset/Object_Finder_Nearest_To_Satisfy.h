#pragma once

#include "gameset/Object_Finder_Spatial.h"

// The first live object outward from the context, tile ring by tile ring
// up to the radius, for which the condition holds while it is the
// Candidate and which stands in the context's connected region (server).
class Object_Finder_Nearest_To_Satisfy : public Object_Finder_Spatial {
 public:
  ~Object_Finder_Nearest_To_Satisfy() override;
  // The condition value, then the radius value.
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &, Client_Finder_Result_List &) const override { return false; }
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  void Describe() override { Describe_As("Nearest To Satisfy"); }
  void Collect_References(Definition_References &references) const override;

 private:
  bool Examine(Server_Side_Object &context, Server_Side_Object &object, int32_t region) const;

  std::unique_ptr<Value_Determination_Blueprint> condition;
};
