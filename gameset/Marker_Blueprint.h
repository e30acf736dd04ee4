#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Order_Processor_Blueprint.h"

class Client_Marker;
class Server_Marker;

// A kind of marker: a point in the world that takes orders and has no body.
class Marker_Blueprint : public Manifestor_Of<Client_Marker, Server_Marker>, public Order_Processor_Blueprint {
 public:
  explicit Marker_Blueprint(Text_File_Parser &parser)
      : Manifestor_Blueprint(parser), Order_Processor_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Marker"; }
  bool Parse_Keyword(Text_File_Parser &parser) override {
    return Order_Processor_Blueprint::Parse_Keyword(parser) || Manifestor_Blueprint::Parse_Keyword(parser);
  }
  // Without a body a marker may stand anywhere, off the landscape too.
  bool Available_For_Stampdown() const override { return true; }
  bool Client_Position_Allowed(const Vec3<float> &, float, int32_t) const override { return true; }
  bool Server_Position_Allowed(const Vec3<float> &, float, int32_t) const override { return true; }

  static inline Manifestor_Mapper<Marker_Blueprint, Client_Marker, Server_Marker> Registry;
};
