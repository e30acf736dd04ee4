/*
 * Checks that an order which ends reports it to its owner's client in one message, however often
 * it is asked to end afterwards. The fixture makes the processor's owner a player of the server
 * and decodes what that player's client was sent. The test empties the sent messages after the
 * start, so the final comparison sees the ending alone.
 */
#include "tests/objects/Fake_Owners.h"
#include "tests/objects/Order_Test_Fixture.h"

#include <vector>

namespace order_ended_message_test {

namespace {

class Order_Ended_Message_Test : public Order_Test {
 protected:
  void SetUp() override {
    Order_Test::SetUp();
    owned.Set_Owner(&player);
    server.Add_Player(&player, 1);
  }

  // (target, bytes from the type byte) of every message the player's
  // client was sent.
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> Sent() {
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> messages;
    Deliver_Sent([&](const int32_t target, const uint8_t code, Network_Packet &packet) {
      std::vector<uint8_t> bytes = {code};
      uint8_t id = 0;
      if (code == Server_Order::MESSAGE_ORDER_ENDED) {
        packet.Read_Bytes(&id, 1);
        bytes.push_back(id);
      }
      messages.emplace_back(target, bytes);
    });
    return messages;
  }

  Fake_Server_Owner player{40};
  Server_Order_Processor owned{5, peasant};
};

TEST_F(Order_Ended_Message_Test, AMirroredOrderTellsTheOwnersClientOnceThatItEndedAndAnotherNever) {
  using Messages = std::vector<std::pair<int32_t, std::vector<uint8_t>>>;
  struct Case {
    const char *order;
    Messages expected;
  };
  const Case cases[] = {
      {"Command Move", {{5, {52, 7}}}},
      {"Work", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.order);
    Server_Order order(Blueprint(c.order), 7, &owned);
    order.Add_Waypoint(1.0f, 2.0f);
    order.Start();
    // Discards what the start sent; for Command Move the next call then yields just target 5 with
    // bytes 52 and 7, the order's id.
    Sent();
    order.Cancel();
    order.Cancel();
    order.Terminate();
    order.Complete();
    EXPECT_EQ(Sent(), c.expected);
    EXPECT_EQ(order.State(), PROCESS_CANCELLED);
  }
}

}  // namespace

}  // namespace order_ended_message_test
