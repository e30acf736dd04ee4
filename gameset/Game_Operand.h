#pragma once

#include "core/Simple_Operator.h"

#include <cstdint>
#include <memory>
#include <string>

class Client_Side_Object;
class Game_Set_Equation;
class Name_Registry;
class Object_Finder_Blueprint;
class Position_Determination_Blueprint;
class Server_Side_Object;
class Text_File_Parser;
class Value_Determination_Blueprint;

// A node of a game-set equation that asks the world something about the
// equation's context object. The operand's word is the parser's current
// word when it is built; the kind reads its arguments after it, and the
// first argument that does not read clears the equation's valid flag and
// ends the reading. With no context at all, or a server-only question
// asked on the client, the answer is 0.
class Game_Operand : public Simple_Operator {
 public:
  float Evaluate() override;

 protected:
  // operandCount: the ENODE lines below this one that the kind reads as
  // its own sub-trees.
  explicit Game_Operand(Game_Set_Equation &equation, size_t operandCount = 0);

  virtual float Evaluate_Server(Server_Side_Object &context) = 0;
  virtual float Evaluate_Client(Client_Side_Object &) { return 0.0f; }

  // Each returns null (or false, -1) without reading once the equation is
  // invalid, and invalidates it when its own argument does not read.
  void Pass_Word(Text_File_Parser &parser);
  const Object_Finder_Blueprint *Read_Finder(Text_File_Parser &parser);
  std::unique_ptr<Value_Determination_Blueprint> Read_Value(Text_File_Parser &parser);
  std::unique_ptr<Position_Determination_Blueprint> Read_Position(Text_File_Parser &parser);
  // A quoted name's position in the list, compared byte for byte.
  int32_t Read_Name_Index(Text_File_Parser &parser, const Name_Registry &names);
  int32_t Read_Keyword(Text_File_Parser &parser);
  bool Read_Word(Text_File_Parser &parser, std::string &word);
  bool Read_Quoted(Text_File_Parser &parser, std::string &text);
  void Fail();
  bool Reading() const;
  bool Read_Sub_Trees(Text_File_Parser &parser);

  Game_Set_Equation &equation;
};
