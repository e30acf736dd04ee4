#pragma once

#include <cstdint>
#include <vector>

class Package;
class Server_Side_Object;

// One delivery of a package to one object. The match cache keeps what the
// package-receipt triggers found while the receiver's reactions ran; it dies
// with the delivery.
class Package_Receipt {
 public:
  Package_Receipt(Package &package, Server_Side_Object &receiver) : package(package), receiver(receiver) {}

  Package &Get_Package() const { return package; }
  Server_Side_Object &Receiver() const { return receiver; }
  std::vector<int32_t> &Match_Cache() { return matchCache; }

 private:
  Package &package;
  Server_Side_Object &receiver;
  std::vector<int32_t> matchCache;
};
