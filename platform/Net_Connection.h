#pragma once

#include "platform/Net_Types.h"

#include <asio.hpp>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace platform {

class Net_Connection;
class Net_Event_Queue;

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
// connection's own business: whichever thread reads a probe answers it with
// an echo at once and, when probing, turns echoes into a round-trip time. A
// record's buffer grows as its bytes arrive, never from its length word
// alone. Lives on the transport thread; other threads may only send, receive
// waiting records once the transport thread allows it, and read the
// counters.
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

  // Any thread. Passes a framed record to the network at once when nothing
  // waits before it, so the caller needs no hand-over to the transport
  // thread; what the socket does not take is queued behind and written by
  // the transport thread. A connection no longer open drops the record.
  void Send(const std::shared_ptr<const Net_Bytes> &framed);
  // The same for a record not yet framed: it is copied only if it waits.
  void Send(const uint8_t *bytes, uint32_t size);

  // Transport thread: from now on every record becomes a Received event in
  // events, carrying the connection's player id, whichever thread reads it.
  void Deliver_To(Net_Event_Queue &events);
  // Any thread but the transport thread, once Deliver_To was called: reads
  // what has arrived, queues the whole records and answers probes, so a
  // caller polling for them need not wait for the transport thread to wake.
  // Leaves errors, the end and what breaks the protocol to the transport
  // thread.
  void Receive_Waiting();
  // While a thread calls Receive_Waiting often enough, arriving bytes stop
  // waking the transport thread, which listens again once the polls stop.
  // Such a connection's bytes are not reported to poll(); ask it with
  // Receive_Waiting instead. Any thread; only a hint, as it may change.
  bool Left_To_Poller() const { return leftToPoller.load(std::memory_order_relaxed); }
  // A polling thread that asked poll() about the connection at nowMicroseconds
  // (Net_Now_Microseconds) rather than calling Receive_Waiting.
  void Note_Polled(uint64_t nowMicroseconds) { lastPolled.store(nowMicroseconds, std::memory_order_relaxed); }
  // Any thread: the socket's descriptor now, or -1, for asking whether
  // bytes have arrived; it may be stale by the time it is used, so it is
  // only ever a hint for calling Receive_Waiting.
  int Descriptor_Hint() const { return descriptor.load(std::memory_order_relaxed); }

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
  // Where the reading of the stream stands. A failure is the transport
  // thread's to act on.
  enum class Read_Stage { Header, Payload, Control, Failed };
  enum class Read_Outcome { Go_On, Would_Block, Stopped, Record_For_Owner, Failed };

  void Read_Available();
  void Await_Readable();
  // Under receiveMutex: reads and parses until the socket has nothing more
  // or something needs the transport thread; records for the event queue
  // are queued and probes answered on the way.
  Read_Outcome Read_Step(bool transportThread, Net_Bytes &record, Net_Result &failure);
  void Judge_Header();
  // One read from the socket; Failed after Fail.
  Read_Outcome Receive(uint8_t *into, size_t wanted, size_t &count, bool &drained);
  void Take_Payload_Room();
  void Count_Received(size_t recordSize);
  // Under receiveMutex: reading stops here, and the transport thread ends
  // the connection as why.
  void Fail(Net_Result why);
  void Deliver_To_Owner(Net_Bytes &&record);
  // Under receiveMutex, any thread: false when the control record breaks
  // the protocol.
  bool Obey_Control();
  bool Answer_Probe(uint64_t stamp);
  bool Take_Echo(uint64_t stamp);
  void Send_Probe();
  void Arm_Probe_Timer();
  // False when an echo finds too many before it still unwritten.
  bool Write_Control(Net_Control_Kind kind, uint64_t stamp);
  // Transport thread: stops arriving bytes from waking it while a polling
  // thread reads them, and listens again once the polls stop.
  void Consider_Leaving_To_Poller();
  void Arm_Quiet_Timer(int64_t microseconds);
  void Check_Poller_Quiet();
  // How many bytes must wait before the socket wakes the transport thread.
  bool Set_Wake_Threshold(int bytes);
  // framed, when given, holds the length word and then bytes.
  void Send_Record(const uint8_t *bytes, size_t size, std::shared_ptr<const Net_Bytes> framed);
  // Under sendMutex: writes the frame at once when nothing waits before it,
  // else queues it; true when the transport thread must take over writing.
  bool Write_Or_Queue(Queued_Frame frame);
  // Under sendMutex: the length word and the bytes, as far as the socket
  // takes them without waiting; the count written.
  size_t Write_Directly(const uint8_t *lengthWord, const uint8_t *bytes, size_t size);
  // Under sendMutex: queues a frame written up to written for the
  // transport thread to finish; true.
  bool Hand_Over_Rest(Queued_Frame frame, size_t written);
  // Transport thread: a queue that just stopped being empty starts its
  // drain clock, then writing goes on.
  void Resume_Writing();
  void Arm_Drain_Timer(int64_t milliseconds);
  void Check_Drained();
  void On_Read_Error(const asio::error_code &error);
  void Write_Next();
  void Await_Writable();
  void Drop_Write_Queue();
  // Takes the frame at the head of the queue off its counters; sent tells
  // whether it reached the network.
  void Forget_Front(bool sent);
  void Count_Sent(Frame_Kind kind, size_t size);
  void Finish_Sending();
  void Leave_Open(Net_Result why);

  asio::ip::tcp::socket socket;
  asio::steady_timer timer;
  Net_Connection_Owner &owner;
  State state = State::Open;
  uint32_t playerId = 0;

  asio::ip::address remoteAddress;
  // The socket's descriptor for the reads and writes of any thread: changed
  // only under both mutexes, used under either, -1 once closed, so that no
  // thread touches a descriptor number the system may have given away.
  // Atomic for Descriptor_Hint alone.
  std::atomic<int> descriptor{-1};

  // The reading side, under receiveMutex.
  std::mutex receiveMutex;
  Read_Stage readStage = Read_Stage::Header;
  uint8_t header[4] = {};
  size_t headerHave = 0;
  uint32_t largestRecord = Net_Maximum_Record_Size;
  Net_Bytes payload;
  uint32_t payloadSize = 0;  // of the record being read
  size_t payloadHave = 0;
  uint8_t control[Net_Control_Size] = {};
  size_t controlHave = 0;
  // Bytes taken from the socket at a time: a game frame with its length
  // word in one read.
  static constexpr size_t INBOX_SIZE = 16 * 1024;
  std::unique_ptr<uint8_t[]> inbox = std::make_unique<uint8_t[]>(INBOX_SIZE);
  size_t inboxStart = 0;  // read from the inbox up to here
  size_t inboxEnd = 0;
  // What the failure that stopped reading means for the connection.
  Net_Result failedAs = Net_Result::Ok;
  Net_Event_Queue *deliverTo = nullptr;
  // Transport thread: a wait for bytes is armed.
  bool readWaitArmed = false;
  // Another thread left the reading to the transport thread and told it.
  std::atomic<bool> readKickPosted{false};
  // Records still reach the owner: cleared as the connection stops being
  // open, before the owner hears of the end.
  bool receiving = true;

  // Microseconds of the monotonic clock at the polling thread's latest read
  // or question.
  std::atomic<uint64_t> lastPolled{0};
  // Transport thread: the socket wakes it only for the end, an error or a
  // filling buffer; the polling thread reads the rest.
  bool quiet = false;
  std::atomic<bool> leftToPoller{false};
  asio::steady_timer quietTimer;

  // The writing side, under sendMutex.
  std::mutex sendMutex;
  bool sendOpen = true;
  std::deque<Queued_Frame> writeQueue;
  // The transport thread has the queue to write: a wait for the socket is
  // armed or a hand-over posted. Others write directly only when it is not.
  bool writerBusy = false;
  size_t frontWritten = 0;  // bytes of the head of the queue already passed on
  // Echoes queued but not yet written: an honest prober waits for each echo
  // before it probes again, so only a peer that floods probes while not
  // reading could make this grow.
  uint32_t echoesQueued = 0;
  uint64_t mostUnsentBytes = 0;

  int64_t drainMilliseconds = 0;
  asio::steady_timer drainTimer;
  bool drainArmed = false;
  // When the queue last passed bytes to the network, or last stopped being
  // empty.
  std::atomic<int64_t> lastDrained{0};

  asio::steady_timer probeTimer;
  bool probing = false;
  // Set on the transport thread, cleared by whichever thread reads the echo.
  std::atomic<bool> probeOutstanding{false};
  std::atomic<uint64_t> probeStamp{0};  // microseconds of the monotonic clock at sending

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
