#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Object_Finder_Blueprint;
class Order_Blueprint;
class Server_Settlement;
class Server_Side_Object;
class Text_File_Parser;
class Value_Determination_Blueprint;

// One ASSIGN_WORKERS line of a work order: how many of the remaining
// workers get which order, and on which targets.
class Worker_Assignment_Blueprint {
 public:
  enum Count_Mode : int32_t { INDIVIDUALS = 0, FRACTION_UP = 1, FRACTION_DOWN = 2, REMAINING_WORKERS = 3 };
  enum Distribution : int32_t { PER = 0, BETWEEN = 1, AUTO_IDENTIFY = 2 };

  // What one line asks for in one run: the order, its targets (none for
  // AUTO_IDENTIFY; ordered by network id, each once) and how many workers.
  struct Record {
    const Order_Blueprint *order = nullptr;
    std::vector<Server_Side_Object *> targets;
    int32_t count = 0;
  };

  // The most workers a line can ask for; a larger value is cut to it.
  static constexpr int32_t MAX_WORKERS = 1000;

  Worker_Assignment_Blueprint();
  Worker_Assignment_Blueprint(const Worker_Assignment_Blueprint &) = delete;
  Worker_Assignment_Blueprint &operator=(const Worker_Assignment_Blueprint &) = delete;
  virtual ~Worker_Assignment_Blueprint();

  // Reads the rest of an ASSIGN_WORKERS line; false, with why in error,
  // when the line does not read.
  bool Read(Text_File_Parser &parser, std::string &error);

  // Appends this line's records for a run in which remaining workers are
  // still free, lowering remaining by the workers it takes. blockName names
  // the work order in warnings.
  void Assign(int32_t &remaining, Server_Settlement &settlement, std::vector<Record> &records,
              const std::string &blockName) const;

  // The game-set words of the modes, for listings.
  static const char *Count_Mode_Word(Count_Mode mode);
  static const char *Distribution_Word(Distribution distribution);

  const Order_Blueprint *Get_Order() const { return order; }
  Count_Mode Get_Count_Mode() const { return countMode; }
  // Null for REMAINING_WORKERS.
  const Value_Determination_Blueprint *Get_Count_Value() const { return countValue.get(); }
  Distribution Get_Distribution() const { return distribution; }
  // Null for AUTO_IDENTIFY.
  const Object_Finder_Blueprint *Get_Target_Finder() const { return targetFinder; }

 private:
  // How many workers the line asks for out of the remaining ones.
  int32_t Count(int32_t remaining, Server_Settlement &settlement, const std::string &blockName) const;

  const Order_Blueprint *order = nullptr;
  Count_Mode countMode = INDIVIDUALS;
  std::unique_ptr<Value_Determination_Blueprint> countValue;
  Distribution distribution = PER;
  const Object_Finder_Blueprint *targetFinder = nullptr;
};
