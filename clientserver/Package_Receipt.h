#pragma once

#include <cstdint>
#include <map>
#include <vector>

class Package;
class Server_Side_Object;

// One delivery of a package to one object. It keeps, by blueprint id, what
// the package receipt triggers answered and which reactions ran, so that
// every profile of the receiver shares them; it dies with the delivery.
class Package_Receipt {
 public:
  Package_Receipt(Package &package, Server_Side_Object &receiver) : package(package), receiver(receiver) {}

  Package &Get_Package() const { return package; }
  Server_Side_Object &Receiver() const { return receiver; }
  std::map<int32_t, bool> &Trigger_Answers() { return triggerAnswers; }
  std::vector<int32_t> &Reactions_Run() { return reactionsRun; }

 private:
  Package &package;
  Server_Side_Object &receiver;
  std::map<int32_t, bool> triggerAnswers;
  std::vector<int32_t> reactionsRun;
};
