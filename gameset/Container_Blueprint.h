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
  explicit Container_Blueprint(Text_File_Parser &parser);

  const char *Get_Type_Name() const override { return "Container"; }
  // The order processor's words, then the body's (which end with the words
  // of every entity kind).
  bool Parse_Keyword(Text_File_Parser &parser) override;
  bool Needs_Late_Resolve() const override { return true; }
  void Late_Resolve() override;

  static inline Manifestor_Mapper<Container_Blueprint, Client_Container, Server_Container> Registry;
};
