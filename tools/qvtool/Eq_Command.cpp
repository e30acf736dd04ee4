/*
 * Evaluates the equations in a text file outside any game set and prints one result a line. Run_Eq
 * opens the file, puts a parser over it and registers Constant_Factory so that equations may
 * contain plain numbers. Evaluate_Equations then reads, evaluates and releases each equation. The
 * factory list is shared beyond this command, so the factory is taken off again before returning.
 */
#include "core/Equation.h"
#include "core/Equation_Keywords.h"
#include "core/Equation_Node.h"
#include "core/Equation_Node_Factory.h"
#include "core/Equation_Node_Factory_List.h"
#include "core/File_on_disk.h"
#include "core/Path_Utilities.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Parser.h"
#include "tools/qvtool/Qvtool_Command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class Constant_Operand : public Equation_Node {
 public:
  explicit Constant_Operand(const float value) : value(value) {}
  float Evaluate() override { return value; }

 private:
  const float value;
};

// The kernel knows the word CONSTANT but leaves numbers to the files' own
// factory; outside a game set this one reads "ENODE CONSTANT number".
class Constant_Factory : public Equation_Node_Factory {
 public:
  // Peeks first, so a keyword that is not CONSTANT stays unread when null is returned. A missing
  // or malformed number still yields a node, holding whatever value was read; the failure travels
  // through equation.OK.
  std::unique_ptr<Equation_Node> Create_Node(Text_File_Parser &parser, Equation &equation) override {
    if (parser.Read_Keyword(PEEK) != EQUATION_CONSTANT) {
      return nullptr;
    }
    parser.Read_Keyword(CONSUME);
    std::string number;
    parser.Read_Word(number, PEEK);
    float value = 0.0f;
    if (number.empty() || !parser.Read_Float(value, CONSUME)) {
      equation.OK = false;
    }
    return std::make_unique<Constant_Operand>(value);
  }
};

// Null when the host file cannot be opened.
File *Open_Host_File(const std::string &path) {
  const std::wstring name = Utf8_To_Wide(path);
  const int handle = Host_Create_File(name, HOST_FILE_ACCESS_READ, HOST_FILE_OPEN_EXISTING);
  if (handle < 0) {
    return nullptr;
  }
  return new File_on_disk(name, nullptr, handle, true, false, false);
}

// Reads each equation of the file in turn and prints its value, or
// "invalid" for one whose reading failed, one a line.
int Evaluate_Equations(Text_File_Parser &parser, const std::string &path) {
  int status = 0;
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() != EQUATION_ENODE) {
      continue;
    }
    // Taken before Read moves the parser on, so an error names the line where the equation began.
    const int32_t line = parser.Get_Line_Number();
    Equation *const equation = new Equation();
    // Both tests are needed: a factory can return a node and still clear OK. An invalid equation
    // sets the status to 1, but the loop goes on to the next one.
    if (equation->Read(parser) && equation->OK) {
      // Nine significant digits are enough to tell any two float values apart.
      std::printf("%.9g\n", static_cast<double>(equation->Evaluate()));
    } else {
      std::printf("invalid\n");
      std::fprintf(stderr, "qvtool eq: %s(%d): invalid equation\n", path.c_str(), static_cast<int>(line));
      status = 1;
    }
    // Equations are given up through Release, not delete, whether or not they were valid.
    equation->Release();
  }
  return status;
}

int Run_Eq(const std::vector<std::string> &arguments) {
  if (arguments.size() != 1) {
    std::fprintf(stderr, "usage: qvtool eq FILE\n");
    return 2;
  }
  File *const file = Open_Host_File(arguments[0]);
  if (file == nullptr) {
    std::fprintf(stderr, "qvtool eq: cannot open %s\n", arguments[0].c_str());
    return 1;
  }
  Text_File_Parser parser(file, &Equation_Keyword_Table());
  Constant_Factory constants;
  // The factory is a local, so it must leave the list before this function ends.
  // Remove_Last_Factory takes off the last one, which relies on nothing else having been added and
  // left there meanwhile.
  Equation_Node_Factory_List::Add_Factory(constants);
  const int status = Evaluate_Equations(parser, arguments[0]);
  Equation_Node_Factory_List::Remove_Last_Factory();
  return status;
}

const Qvtool_Command_Registration eqRegistration("eq", "eq FILE", Run_Eq);

}  // namespace
