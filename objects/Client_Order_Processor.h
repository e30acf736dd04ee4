#pragma once

#include "core/Vec2.h"
#include "objects/Client_Item_Bearer.h"
#include "orders/Order_Replica.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The replica's mirror of its server twin's order queue, kept by messages
// 51, 52 and 59, from which the interface shows progress and routes; it
// also sends the player's move requests.
class Client_Order_Processor : public Client_Item_Bearer, public Order_Replica {
 public:
  static constexpr int32_t CLIENT_ORDER_PROCESSOR_ID = 1004;
  static constexpr uint8_t MESSAGE_ORDER_QUEUED = 51;
  static constexpr uint8_t MESSAGE_ORDER_ENDED = 52;
  static constexpr uint8_t MESSAGE_ROUTE_POINTS = 59;
  static constexpr uint8_t REQUEST_MOVE = 176;

  // The most derived class builds the shared bases again with the same
  // values.
  Client_Order_Processor(int32_t networkId, Manifestor_Blueprint *blueprint);
  ~Client_Order_Processor() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  void Cancel_All_Orders() override;
  void Remove_Order_By_Id(uint8_t id) override;
  bool Assess_Order(const Order_Blueprint *blueprint, int32_t mode, Client_Side_Object *target);
  // The target of the order under test; null outside Assess_Order.
  static Client_Side_Object *Evaluated_Order_Target() { return evaluatedOrderTarget; }
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;

  float Held_Item(int16_t item) const override { return Get_Item(item); }
  std::unique_ptr<Renderable> Make_Marker(const std::string &modelName, const Vec3<float> &place) const override;
  // The route still to walk through the queued orders, in queue order.
  std::vector<Vec2<float>> Route_Points() const;
  // The flags at the waypoints of the queued move tasks stand while the
  // object is selected by the player who controls it.
  void Show_Task_Markers();
  void Hide_Task_Markers();
  bool Has_Route_Points() const { return !Route_Points().empty(); }
  // Asks the server twin to move to the point: appended to the queued
  // route in modes 1 and 2, ahead of the route's last point.
  void Request_Move(int32_t mode, const Vec2<float> &point);

 private:
  bool Read_Order_Queued(Network_Packet &packet);
  bool Read_Route_Points(Network_Packet &packet);
  static inline Client_Side_Object *evaluatedOrderTarget = nullptr;
};
