#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Order_Processor_Blueprint.h"

class Animation_resource;
class Client_Marker;
class Server_Marker;

// A kind of marker: a point in the world that takes orders and has no body.
// Its representation is what the editor shows for it.
class Marker_Blueprint : public Manifestor_Of<Client_Marker, Server_Marker>, public Order_Processor_Blueprint {
 public:
  explicit Marker_Blueprint(Text_File_Parser &parser);
  ~Marker_Blueprint() override;

  const char *Get_Type_Name() const override { return "Marker"; }
  // Its own words, then the order processor's, then those of every entity
  // kind.
  bool Parse_Keyword(Text_File_Parser &parser) override;
  // Without a body a marker may stand anywhere, off the landscape too.
  bool Available_For_Stampdown() const override { return true; }
  // The representation, or the game set's default model without one.
  std::unique_ptr<Renderable> Make_Stampdown_Preview() const override;
  bool Client_Position_Allowed(const Vec3<float> &, float, int32_t) const override { return true; }
  bool Server_Position_Allowed(const Vec3<float> &, float, int32_t) const override { return true; }

  // Null when none was given or its file did not load.
  Animation_resource *Get_Representation() const { return representation; }
  bool Get_Remove_When_Not_Referenced() const { return removeWhenNotReferenced; }
  bool Get_Sent_To_Clients() const { return sentToClients; }

  static inline Manifestor_Mapper<Marker_Blueprint, Client_Marker, Server_Marker> Registry;

 private:
  bool Parse_Marker_Keyword(Text_File_Parser &parser);
  void Parse_Represent_As(Text_File_Parser &parser);

  // One reference of the engine's animation cache, released with the kind.
  Animation_resource *representation = nullptr;
  bool removeWhenNotReferenced = false;
  bool sentToClients = true;
};
