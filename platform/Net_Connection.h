#pragma once

#include "platform/Net_Types.h"

#include <asio.hpp>

#include <atomic>
#include <deque>
#include <memory>

namespace platform {

class Net_Connection;

// Told about a connection's records and its end, on the transport thread.
class Net_Connection_Owner {
 public:
  virtual ~Net_Connection_Owner() = default;
  virtual void On_Record(Net_Connection &connection, Net_Bytes &&record) = 0;
  // Before the connection grows its receive buffer by byteCount bytes for a
  // record that is arriving; false closes the connection instead.
  virtual bool May_Buffer(Net_Connection &connection, size_t byteCount) = 0;
  // Once, when the connection stops being open; no record follows.
  virtual void On_Closed(Net_Connection &connection, Net_Result why) = 0;
};

// One TCP connection carrying records: a 32-bit little-endian length, then
// that many bytes. Control records, marked in the length word, are the
// connection's own business: it answers every probe with an echo at once and,
// when probing, turns echoes into a round-trip time. A record's buffer grows
// as its bytes arrive, never from its length word alone. Lives on the
// transport thread; only the counters may be touched from other threads.
class Net_Connection : public std::enable_shared_from_this<Net_Connection> {
 public:
  Net_Connection(asio::ip::tcp::socket socket, Net_Connection_Owner &owner);
  Net_Connection(const Net_Connection &) = delete;
  Net_Connection &operator=(const Net_Connection &) = delete;

  // Builds the bytes Write sends for one record: its length, then the record.
  static std::shared_ptr<const Net_Bytes> Frame(const uint8_t *bytes, uint32_t size);

  void Start_Reading();
  // A longer record closes the connection as Record_Too_Large; at most (and
  // at first) Net_Maximum_Record_Size.
  void Set_Largest_Record(uint32_t size);
  // Closes the connection as a protocol error once the bytes of its records
  // not yet passed to the network exceed mostUnsentBytes, or once it has had
  // frames waiting and passed none of their bytes on for drainMilliseconds.
  // 0 lifts either limit; both are lifted at first.
  void Set_Send_Limits(uint64_t mostUnsentBytes, int64_t drainMilliseconds);
  // Closes the connection as timed out unless Cancel_Deadline comes first.
  void Set_Deadline(int64_t milliseconds);
  void Cancel_Deadline();
  // Sends a probe now and another each interval after its echo came back,
  // until the connection stops being open.
  void Start_Probing();

  // Main thread: accounts a framed record about to be posted to Write.
  void Add_Queued(size_t byteCount) { queuedBytes += static_cast<int64_t>(byteCount); }
  // Queues a framed record; a connection no longer open drops it.
  void Write(const std::shared_ptr<const Net_Bytes> &framed);

  // Stops taking records, sends what is queued, then closes; a peer that
  // does not finish within the linger time is cut off.
  void Close_After_Flush(Net_Result why);
  void Close_Now(Net_Result why);

  bool Is_Open() const { return state == State::Open; }
  // The peer's address, as accepted or connected; unspecified when the
  // socket could not tell.
  const asio::ip::address &Remote_Address() const { return remoteAddress; }
  uint32_t Player_Id() const { return playerId; }
  void Set_Player_Id(const uint32_t id) { playerId = id; }

  // Any thread.
  int64_t Queued_Bytes() const { return queuedBytes; }
  // Only records count: the transport thread answers probes by itself, so
  // an echo proves nothing about the peer's game being alive.
  int64_t Milliseconds_Since_Received() const { return Net_Now_Milliseconds() - lastReceived; }
  Net_Link_Statistics Statistics() const;

 private:
  enum class State { Open, Closing, Closed };
  enum class Frame_Kind { Record, Probe, Echo };
  struct Queued_Frame {
    std::shared_ptr<const Net_Bytes> bytes;
    Frame_Kind kind;
  };

  void Read_Header();
  void Read_Payload(uint32_t size);
  void Read_Payload_Chunk();
  void Read_Control();
  void Deliver(Net_Bytes &&record);
  void Obey_Control();
  void Answer_Probe(uint64_t stamp);
  void Take_Echo(uint64_t stamp);
  void Send_Probe();
  void Arm_Probe_Timer();
  void Write_Control(Net_Control_Kind kind, uint64_t stamp);
  void Enqueue(Queued_Frame frame);
  void Arm_Drain_Timer(int64_t milliseconds);
  void Check_Drained();
  void On_Read_Error(const asio::error_code &error);
  void Write_Next();
  void On_Written(const asio::error_code &error, size_t byteCount);
  void Drop_Write_Queue();
  // Takes the frame at the head of the queue off its counters; sent tells
  // whether it reached the network.
  void Forget_Front(bool sent);
  void Finish_Sending();
  void Leave_Open(Net_Result why);

  asio::ip::tcp::socket socket;
  asio::steady_timer timer;
  Net_Connection_Owner &owner;
  State state = State::Open;
  uint32_t playerId = 0;

  asio::ip::address remoteAddress;
  uint8_t header[4] = {};
  uint32_t largestRecord = Net_Maximum_Record_Size;
  Net_Bytes payload;
  uint32_t payloadSize = 0;  // of the record being read
  uint8_t control[Net_Control_Size] = {};

  std::deque<Queued_Frame> writeQueue;
  bool writing = false;
  size_t frontWritten = 0;  // bytes of the head of the queue already passed on

  uint64_t mostUnsentBytes = 0;
  int64_t drainMilliseconds = 0;
  asio::steady_timer drainTimer;
  bool drainArmed = false;
  // When the queue last passed bytes to the network, or last stopped being
  // empty.
  int64_t lastDrained = 0;
  // Echoes queued but not yet written: an honest prober waits for each echo
  // before it probes again, so only a peer that floods probes while not
  // reading could make this grow.
  uint32_t echoesQueued = 0;

  asio::steady_timer probeTimer;
  bool probing = false;
  bool probeOutstanding = false;
  uint64_t probeStamp = 0;  // microseconds of the monotonic clock at sending

  // A timer handler already queued when the deadline is cancelled or moved
  // still runs; the serial tells it that it is stale.
  uint32_t deadlineSerial = 0;
  bool deadlineArmed = false;

  std::atomic<int64_t> queuedBytes{0};
  std::atomic<int64_t> lastReceived;
  std::atomic<int64_t> roundTripMicroseconds{-1};
  std::atomic<uint64_t> recordsSent{0};
  std::atomic<uint64_t> bytesSent{0};
  std::atomic<uint64_t> recordsReceived{0};
  std::atomic<uint64_t> bytesReceived{0};
};

}  // namespace platform
