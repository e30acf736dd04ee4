#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Order_Processor_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"

class Client_Container;
class Server_Container;

// A kind of container: an object that holds items to be picked up.
class Container_Blueprint : public Manifestor_Of<Client_Container, Server_Container>,
                            public Physical_Object_Blueprint,
                            public Order_Processor_Blueprint {
 public:
  explicit Container_Blueprint(Text_File_Parser &parser)
      : Manifestor_Blueprint(parser), Physical_Object_Blueprint(parser), Order_Processor_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Container"; }
  // The order-processor words first; the body's words include those of
  // every entity kind.
  bool Parse_Keyword(Text_File_Parser &parser) override {
    return Order_Processor_Blueprint::Parse_Keyword(parser) || Physical_Object_Blueprint::Parse_Keyword(parser);
  }
  bool Needs_Late_Resolve() const override { return true; }
  void Late_Resolve() override {
    Order_Processor_Blueprint::Late_Resolve();
    Physical_Object_Blueprint::Late_Resolve();
  }

  static inline Manifestor_Mapper<Container_Blueprint, Client_Container, Server_Container> Registry;
};
