#pragma once

#include "ai/Flow_Node.h"
#include "ai/Flow_Node_Blueprint.h"

#include <memory>
#include <string>

class Object_Finder_Blueprint;
class Text_File_Parser;
class Work_Order_Blueprint;

// REGISTER_WORK_ORDER, the finder of the workers, a work order's quoted name
// and the finder of the settlements whose controllers take it.
class Register_Work_Order_Blueprint : public Flow_Node_Blueprint {
 public:
  explicit Register_Work_Order_Blueprint(Text_File_Parser &parser);

  std::unique_ptr<Flow_Node> Create_Node() const override;
  const char *Get_Keyword() const override { return "REGISTER_WORK_ORDER"; }
  std::string Describe() const override;
  const Object_Finder_Blueprint &Get_Worker_Finder() const { return *workerFinder; }
  Work_Order_Blueprint &Get_Work_Order() const { return *workOrder; }
  const Object_Finder_Blueprint &Get_Settlement_Finder() const { return *settlementFinder; }

 private:
  const Object_Finder_Blueprint *workerFinder = nullptr;
  Work_Order_Blueprint *workOrder = nullptr;
  const Object_Finder_Blueprint *settlementFinder = nullptr;
};

// Registers the work order with every settlement found that has a
// settlement controller, whoever its player, and is done.
class Register_Work_Order_Node : public Flow_Node {
 public:
  explicit Register_Work_Order_Node(const Register_Work_Order_Blueprint &blueprint) : blueprint(blueprint) {}

  int32_t Step(Server_Side_Object &context) override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) const override;

 private:
  const Register_Work_Order_Blueprint &blueprint;
};
