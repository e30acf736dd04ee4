#pragma once

#include "objects/Client_Order_Processor.h"

#include <cstdint>
#include <vector>

class Formation_Blueprint;

// The client replica of a formation as the interface sees it: its type,
// which names its formation blueprint, and its members in the order they
// joined, the first of them leading. Members are held through safe
// references, so one that dies leaves the list.
class Client_Formation : public Client_Order_Processor {
 public:
  // Types as formations carry them.
  static constexpr int32_t LINE = 1;
  static constexpr int32_t COLUMN = 2;
  static constexpr int32_t ORB = 3;
  static constexpr int32_t WEDGE = 4;
  static constexpr int32_t MAX_TYPE = 5;

  Client_Formation(int32_t networkId, Formation_Blueprint *blueprint);
  ~Client_Formation() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Add_Member(Client_Side_Object *object) override;
  void Release_Member(Client_Side_Object *object) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // The formation part of the object; null for any other object.
  static Client_Formation *Of(Client_Side_Object &object);

  int32_t Type() const { return type; }
  // 0 to 5; types 1 to 4 take their formation blueprint. Other numbers
  // change nothing.
  void Set_Type(int32_t newType);
  const std::vector<Client_Side_Object *> &Members() const { return members; }
  // The first member; null for a formation without members.
  Client_Side_Object *Leading_Member() const { return members.empty() ? nullptr : members.front(); }

 private:
  int32_t type = 0;
  std::vector<Client_Side_Object *> members;
};
