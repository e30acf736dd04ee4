#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Client_Side_Object;
class Language_String_Blueprint;
class Server_Side_Object;
class Value_Determination_Blueprint;

// A named test of an object: value expressions that must all be positive,
// and a hint that tells the player why the test failed. Commands and orders
// sort their conditions into what makes them impossible, makes them wait
// or warns; the computer player tests the same ones.
class Condition_Blueprint : public Named_Blueprint {
 public:
  explicit Condition_Blueprint(Text_File_Parser &parser);
  ~Condition_Blueprint() override;

  const char *Get_Type_Name() const override { return "Condition"; }
  // TEST, HINT, then the named blueprint's keywords. Nothing makes a
  // condition invalid: a test or hint that does not read is dropped.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Every test positive for the object, in line order, stopping at the first
  // that is not (0, negative or not a number); true without tests.
  bool Test_Server(Server_Side_Object &object) const;
  bool Test_Client(Client_Side_Object &object) const;
  // The hint with its numbers taken from the object; text is left as the
  // caller had it when the condition has no hint.
  void Describe_Failure(Server_Side_Object &object, std::wstring &text) const;
  void Describe_Failure_Client(Client_Side_Object &object, std::wstring &text) const;

  // Tests the condition of that name (any case) on the object; none when no
  // condition has the name. For tools that test conditions by hand.
  static std::optional<bool> Test_Named(std::string_view name, Server_Side_Object &object);

  size_t Get_Test_Count() const { return tests.size(); }
  const Language_String_Blueprint *Get_Hint() const { return hint.get(); }

  static inline Named_Blueprint_Mapper<Condition_Blueprint> Registry;

 private:
  void Read_Test(Text_File_Parser &parser);
  void Read_Hint(Text_File_Parser &parser);

  std::vector<std::unique_ptr<Value_Determination_Blueprint>> tests;
  std::unique_ptr<Language_String_Blueprint> hint;
};
