#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <memory>
#include <vector>

class Order_Blueprint;
class Server_Side_Object;
class Worker_Assignment_Blueprint;

// A computer player's rule for keeping a settlement's people busy: its
// ASSIGN_WORKERS lines say how many of the candidate workers do which order
// on which targets. A work order none of whose lines reads is invalid and
// fails the game set's load.
class Work_Order_Blueprint : public Named_Blueprint {
 public:
  explicit Work_Order_Blueprint(Text_File_Parser &parser);
  ~Work_Order_Blueprint() override;

  const char *Get_Type_Name() const override { return "Work Order"; }
  // ASSIGN_WORKERS lines, then the named blueprint's keywords. A line that
  // does not read is dropped with a warning.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Gives the worker the order, about the target (null for none), through
  // its order queue; false when the worker has no queue or it refuses.
  bool Issue_Order(Server_Side_Object &worker, const Order_Blueprint &order, Server_Side_Object *target) const;

  // In the order of their lines.
  const std::vector<std::unique_ptr<Worker_Assignment_Blueprint>> &Get_Assignments() const { return assignments; }

  static inline Named_Blueprint_Mapper<Work_Order_Blueprint> Registry;

 private:
  std::vector<std::unique_ptr<Worker_Assignment_Blueprint>> assignments;
};
