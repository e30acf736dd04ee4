#pragma once

#include "core/Vec2.h"
#include "objects/Server_Item_Bearer.h"
#include "orders/Order_Performer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Condition_Blueprint;
class Server_Order;
struct Order_Parameters;

// The order queue of a server object: which orders it takes and how a new
// one meets the one in progress, starting and stepping them every tick,
// purging the finished ones, saving the queue and telling the owner's
// client about it.
class Server_Order_Processor : public Server_Item_Bearer, public Order_Performer {
 public:
  static constexpr uint8_t MESSAGE_ORDER_QUEUED = 51;
  static constexpr uint8_t REQUEST_CANCEL_ORDER = 52;
  static constexpr uint8_t REQUEST_MOVE = 176;

  // The most derived class builds the shared bases again with the same
  // values.
  Server_Order_Processor(int32_t networkId, Manifestor_Blueprint *blueprint);
  // Every queued order is terminated and let go.
  ~Server_Order_Processor() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;

  // Cancels every queued order, front to back; they stay queued until the
  // next purge.
  void Cancel_All_Orders() override;
  void Remove_Order_By_Id(uint8_t id) override;

  // The game set's actions on the queue.
  void Terminate_Order(int32_t orderCategory) override;
  void Suspend_Order(int32_t orderCategory) override;
  void Resume_Order(int32_t orderCategory) override;
  void Cancel_First_Order() override;
  void Cancel_Last_Order() override;
  void Cancel_Orders_Of_Type(const Order_Blueprint *order) override;
  void Terminate_Task(int32_t taskCategory) override;
  void Abort_Task(int32_t taskCategory) override;

  // The player's request to cancel one queued spawn: from the back, the
  // first spawn order whose first task is a spawn task of that id is
  // cancelled. An id of -1 names none.
  void Cancel_Spawn_Order_By_Task_Id(int32_t taskId);
  // The target of the active order's current task or first task; null
  // without an active order.
  Server_Side_Object *Get_Current_Task_Target() const;
  Server_Side_Object *Get_Current_Order_Target() const;
  bool Has_Single_Order() const { return queue.size() <= 1; }
  // Whether a new order may start now. A group still taking its shape
  // (a formation forming up) answers false and holds its orders back.
  virtual bool Ready_For_Orders() const { return true; }
  // Whether the active order's current task's blueprint is in the task
  // category.
  bool Is_Doing_Task(int32_t taskCategory) const;
  // Whether an unfinished move order of the queue already walks the object
  // to within a tile of the point, so that the same move given again can be
  // left out.
  bool Has_Move_Order_Near(const Vec2<float> &point) const;

  // Makes an order of the blueprint about the target and queues it.
  Server_Order *Issue_Order_On(const Order_Blueprint *blueprint, int32_t mode, Server_Side_Object *target);
  // Makes an order of the blueprint with the next id, lets it make its
  // tasks and queues it; null, keeping nothing, when either fails.
  Server_Order *Issue_Order(const Order_Blueprint *blueprint, int32_t mode, const Order_Parameters &parameters,
                            bool issuedByCommand);
  bool Queue_Order(const std::shared_ptr<Server_Order> &order, int32_t mode);
  // The assessment of a new order (3 and 4 accept, 0 when the queue
  // refuses it). An accepted order that has to wait for the active one has
  // its mode changed to MODE_APPEND. When failed is given, the
  // condition that made it impossible or wait, or every failing warning, is
  // appended to it.
  int32_t Evaluate_Order(const Order_Blueprint *blueprint, int32_t &mode, Server_Side_Object *target,
                         const Order_Parameters *parameters, bool interrupt,
                         std::vector<const Condition_Blueprint *> *failed = nullptr);
  bool Assess_Order(const Order_Blueprint *blueprint, int32_t &mode, Server_Side_Object *target, bool interrupt);
  // The target of the order under test and of the order being offered;
  // null outside those calls. Through them an order's conditions speak of
  // its target before the order is queued.
  static Server_Side_Object *Evaluated_Order_Target() { return evaluatedOrderTarget; }
  static Server_Side_Object *Pending_Order_Target() { return pendingOrderTarget; }
  // Holds the target of the order under test for its lifetime.
  class Evaluated_Target {
   public:
    explicit Evaluated_Target(Server_Side_Object *target) : outer(evaluatedOrderTarget) {
      evaluatedOrderTarget = target;
    }
    ~Evaluated_Target() { evaluatedOrderTarget = outer; }
    Evaluated_Target(const Evaluated_Target &) = delete;
    Evaluated_Target &operator=(const Evaluated_Target &) = delete;

   private:
    Server_Side_Object *const outer;
  };

  // Once per server tick, from Update.
  void Update_Orders();
  void Purge_Finished_Orders();
  void Delete_All_Orders();

  void Update() override;
  void Resolve_References() override;
  void Send_Orders_To_Client() override;
  void Send_Order_To_Client(const Server_Order &order, int32_t mode) const;
  bool Handle_Message(uint8_t code, Network_Packet &packet, Server_Side_Object *sender) override;

  // The ORDER_CONFIGURATION block, then the item bearer's lines.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  // The order keywords and the item bearer's.
  static void Add_Keyword_Table(Text_File_Manipulator &manipulator);
  // The ORDER_CONFIGURATION block alone, for holders that place their base
  // lines elsewhere in their block; nothing while the queue is empty.
  void Write_Order_Configuration(Text_File_Writer &writer) const;

  bool Is_Interrupt_Pending() const { return interruptPending; }
  uint8_t Next_Order_Id() const { return nextOrderId; }
  Server_Order *Server_Order_At(int32_t index) const;

 private:
  Server_Order *Active_Server_Order() const;
  void After_Load();
  bool Move_Request(Network_Packet &packet);
  bool Formation_Keeps_Busy() const;
  void Read_Order(Text_File_Parser &parser);
  // One warning for the saved orders past the most a queue takes: the line
  // of the first and how many followed it.
  void Warn_Of_Orders_Left_Out();

  void Start_Order(Server_Order &order);

  uint8_t nextOrderId = 0;
  bool interruptPending = false;
  // While a block is read: saved orders left out so far, and the line of
  // the first.
  size_t ordersLeftOut = 0;
  std::string firstLeftOut;
  static inline Server_Side_Object *evaluatedOrderTarget = nullptr;
  static inline Server_Side_Object *pendingOrderTarget = nullptr;
};
