#include "platform/Net_Connection.h"

#include "platform/Byte_Reader.h"
#include "platform/Net_Event_Queue.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// How long a closing connection may take to hand over what is queued and to
// see the peer close in turn.
constexpr int64_t LINGER_MILLISECONDS = 2000;
// More echoes than this waiting to be written means the peer probes without
// reading what it is sent.
constexpr uint32_t MOST_ECHOES_QUEUED = 8;
// The first piece of a record's buffer; later pieces double what arrived, so
// the buffer never holds more than twice the bytes that came.
constexpr uint32_t FIRST_PAYLOAD_CHUNK = 4096;
// A polling thread that reads a connection at least this often has its
// bytes to itself; the transport thread listens again this long after its
// last read. While left to the poller a probe waits at most this long for
// its echo, within the millisecond the round trip is reported in.
constexpr int64_t POLLER_QUIET_MICROSECONDS = 1000;
// The share of the socket's receive buffer that must fill before bytes
// left to the poller wake the transport thread: far above a game frame, and
// low enough that the kernel neither grows the buffer nor narrows the
// window for it.
constexpr int WAKE_THRESHOLD_SHARE = 4;

// The length word, then the bytes.
std::shared_ptr<Net_Bytes> Framed(const uint32_t lengthWord, const uint8_t *const bytes, const uint32_t size) {
  auto framed = std::make_shared<Net_Bytes>();
  framed->reserve(size_t{size} + 4);
  for (int shift = 0; shift < 32; shift += 8) {
    framed->push_back(static_cast<uint8_t>(lengthWord >> shift));
  }
  framed->insert(framed->end(), bytes, bytes + size);
  return framed;
}

}  // namespace

Net_Connection::Net_Connection(asio::ip::tcp::socket socket, Net_Connection_Owner &owner)
    : socket(std::move(socket)),
      timer(this->socket.get_executor()),
      owner(owner),
      quietTimer(this->socket.get_executor()),
      drainTimer(this->socket.get_executor()),
      probeTimer(this->socket.get_executor()),
      lastReceived(Net_Now_Milliseconds()) {
  asio::error_code ignored;
  this->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  remoteAddress = this->socket.remote_endpoint(ignored).address();
  descriptor = this->socket.is_open() ? this->socket.native_handle() : -1;
}

std::shared_ptr<const Net_Bytes> Net_Connection::Frame(const uint8_t *bytes, const uint32_t size) {
  return Framed(size, bytes, size);
}

void Net_Connection::Start_Reading() {
  Read_Available();
}

void Net_Connection::Set_Largest_Record(const uint32_t size) {
  const std::lock_guard<std::mutex> lock(receiveMutex);
  largestRecord = size < Net_Maximum_Record_Size ? size : Net_Maximum_Record_Size;
}

void Net_Connection::Set_Send_Limits(const uint64_t mostUnsent, const int64_t drain) {
  bool waiting = false;
  {
    const std::lock_guard<std::mutex> lock(sendMutex);
    mostUnsentBytes = mostUnsent;
    waiting = !writeQueue.empty();
  }
  drainMilliseconds = drain;
  if (waiting && !drainArmed && drainMilliseconds > 0) {
    lastDrained = Net_Now_Milliseconds();
    Arm_Drain_Timer(drainMilliseconds);
  }
}

void Net_Connection::Set_Deadline(const int64_t milliseconds) {
  const uint32_t serial = ++deadlineSerial;
  deadlineArmed = true;
  timer.expires_after(std::chrono::milliseconds(milliseconds));
  timer.async_wait([self = shared_from_this(), serial](const asio::error_code &error) {
    if (!error && self->deadlineArmed && serial == self->deadlineSerial) {
      self->Close_Now(Net_Result::Timed_Out);
    }
  });
}

void Net_Connection::Cancel_Deadline() {
  deadlineArmed = false;
  timer.cancel();
}

void Net_Connection::Deliver_To(Net_Event_Queue &events) {
  const std::lock_guard<std::mutex> lock(receiveMutex);
  deliverTo = &events;
}

void Net_Connection::Receive_Waiting() {
  lastPolled.store(Net_Now_Microseconds(), std::memory_order_relaxed);
  // The transport thread reading just now delivers what there is itself.
  std::unique_lock<std::mutex> lock(receiveMutex, std::try_to_lock);
  if (!lock.owns_lock() || deliverTo == nullptr) {
    return;
  }
  Net_Bytes unused;
  Net_Result failure = Net_Result::Ok;
  if (Read_Step(false, unused, failure) != Read_Outcome::Stopped || descriptor < 0) {
    return;
  }
  lock.unlock();
  // What stopped it is the transport thread's. The readiness of the bytes
  // read here may never reach that thread, since the system reports only
  // what is still unread when it looks, and a quiet socket reports nothing,
  // so it is told.
  if (!readKickPosted.exchange(true)) {
    asio::post(socket.get_executor(), [self = shared_from_this()] {
      self->readKickPosted = false;
      if (self->state != State::Closed) {
        self->Read_Available();
      }
    });
  }
}

void Net_Connection::Read_Available() {
  for (;;) {
    Net_Bytes record;
    Net_Result failure = Net_Result::Ok;
    Read_Outcome outcome;
    {
      const std::lock_guard<std::mutex> lock(receiveMutex);
      outcome = Read_Step(true, record, failure);
    }
    switch (outcome) {
      case Read_Outcome::Would_Block:
        Await_Readable();
        Consider_Leaving_To_Poller();
        return;
      case Read_Outcome::Go_On:
      case Read_Outcome::Stopped:
        return;
      case Read_Outcome::Failed:
        Close_Now(failure);
        return;
      case Read_Outcome::Record_For_Owner:
        Deliver_To_Owner(std::move(record));
        break;
    }
    if (state == State::Closed) {
      return;
    }
  }
}

void Net_Connection::Await_Readable() {
  // One wait at a time, however often the reading is also handed over.
  if (readWaitArmed) {
    return;
  }
  readWaitArmed = true;
  socket.async_wait(asio::socket_base::wait_read, [self = shared_from_this()](const asio::error_code &error) {
    self->readWaitArmed = false;
    if (self->state == State::Closed) {
      return;
    }
    if (error) {
      self->On_Read_Error(error);
      return;
    }
    self->Read_Available();
  });
}

Net_Connection::Read_Outcome Net_Connection::Read_Step(const bool transportThread, Net_Bytes &record,
                                                       Net_Result &failure) {
  bool drained = false;
  for (;;) {
    if (descriptor < 0) {
      return Read_Outcome::Stopped;
    }
    uint8_t *into = nullptr;
    size_t wanted = 0;
    switch (readStage) {
      case Read_Stage::Header:
        if (headerHave == sizeof header) {
          Judge_Header();
          continue;
        }
        into = header + headerHave;
        wanted = sizeof header - headerHave;
        break;
      case Read_Stage::Payload:
        if (payloadHave == payloadSize) {
          readStage = Read_Stage::Header;
          Count_Received(payload.size());
          if (deliverTo == nullptr) {
            record = std::move(payload);
            payload.clear();
            return Read_Outcome::Record_For_Owner;
          }
          if (receiving) {
            Net_Event event;
            event.type = Net_Event_Type::Received;
            event.playerId = playerId;
            event.data = std::move(payload);
            deliverTo->Push(std::move(event));
          }
          payload.clear();
          continue;
        }
        if (payloadHave == payload.size()) {
          // The buffer grows only as the record's bytes come; a joined
          // peer's records are bounded by the largest record alone.
          if (deliverTo == nullptr) {
            const size_t step =
                std::min<size_t>(payloadSize - payloadHave, std::max<size_t>(FIRST_PAYLOAD_CHUNK, payloadHave));
            if (!owner.May_Buffer(*this, step)) {
              // The host has no more room for machines still joining.
              Fail(Net_Result::Session_Full);
              continue;
            }
          }
          Take_Payload_Room();
        }
        into = payload.data() + payloadHave;
        wanted = payload.size() - payloadHave;
        break;
      case Read_Stage::Control:
        if (controlHave == sizeof control) {
          controlHave = 0;
          readStage = Read_Stage::Header;
          if (!Obey_Control()) {
            Fail(Net_Result::Protocol_Error);
          }
          continue;
        }
        into = control + controlHave;
        wanted = sizeof control - controlHave;
        break;
      case Read_Stage::Failed:
        if (!transportThread) {
          return Read_Outcome::Stopped;
        }
        failure = failedAs;
        return Read_Outcome::Failed;
    }
    size_t count = 0;
    if (inboxStart == inboxEnd && wanted >= INBOX_SIZE) {
      // A long record's bulk skips the inbox.
      const Read_Outcome outcome = Receive(into, wanted, count, drained);
      if (outcome == Read_Outcome::Failed) {
        continue;
      }
      if (outcome != Read_Outcome::Go_On) {
        return outcome;
      }
    } else {
      if (inboxStart == inboxEnd) {
        inboxStart = inboxEnd = 0;
        const Read_Outcome outcome = Receive(inbox.get(), INBOX_SIZE, inboxEnd, drained);
        if (outcome == Read_Outcome::Failed) {
          continue;
        }
        if (outcome != Read_Outcome::Go_On) {
          return outcome;
        }
      }
      count = std::min(wanted, inboxEnd - inboxStart);
      std::memcpy(into, inbox.get() + inboxStart, count);
      inboxStart += count;
    }
    if (readStage == Read_Stage::Header) {
      headerHave += count;
    } else if (readStage == Read_Stage::Payload) {
      payloadHave += count;
    } else {
      controlHave += count;
    }
  }
}

Net_Connection::Read_Outcome Net_Connection::Receive(uint8_t *const into, const size_t wanted, size_t &count,
                                                     bool &drained) {
  // A read that came short emptied the socket, and whatever arrives later
  // wakes the transport thread, so asking again would only be told so.
  if (drained) {
    return Read_Outcome::Would_Block;
  }
  for (;;) {
    const ssize_t got = ::recv(descriptor, into, wanted, MSG_DONTWAIT);
    if (got > 0) {
      count = static_cast<size_t>(got);
      drained = count < wanted;
      return Read_Outcome::Go_On;
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return Read_Outcome::Would_Block;
    }
    Fail(got == 0 ? Net_Result::Connection_Closed : Net_Result::Connection_Lost);
    return Read_Outcome::Failed;
  }
}

void Net_Connection::Judge_Header() {
  const uint32_t size = Byte_Reader(header, sizeof header).Read_U32();
  headerHave = 0;
  if ((size & Net_Control_Flag) != 0) {
    if ((size & ~Net_Control_Flag) != Net_Control_Size) {
      Fail(Net_Result::Protocol_Error);
      return;
    }
    readStage = Read_Stage::Control;
  } else if (size > largestRecord) {
    Fail(Net_Result::Record_Too_Large);
  } else {
    readStage = Read_Stage::Payload;
    payload.clear();
    payloadSize = size;
    payloadHave = 0;
  }
}

void Net_Connection::Take_Payload_Room() {
  const size_t step = std::min<size_t>(payloadSize - payloadHave, std::max<size_t>(FIRST_PAYLOAD_CHUNK, payloadHave));
  payload.resize(payloadHave + step);
}

void Net_Connection::Count_Received(const size_t recordSize) {
  lastReceived = Net_Now_Milliseconds();
  ++recordsReceived;
  bytesReceived += recordSize + 4;
}

void Net_Connection::Fail(const Net_Result why) {
  readStage = Read_Stage::Failed;
  failedAs = why;
}

bool Net_Connection::Obey_Control() {
  Byte_Reader reader(control, sizeof control);
  const uint8_t kind = reader.Read_U8();
  const uint64_t stamp = reader.Read_U64();
  switch (static_cast<Net_Control_Kind>(kind)) {
    case Net_Control_Kind::Probe:
      return Answer_Probe(stamp);
    case Net_Control_Kind::Echo:
      return Take_Echo(stamp);
  }
  return false;
}

bool Net_Connection::Answer_Probe(const uint64_t stamp) {
  return Write_Control(Net_Control_Kind::Echo, stamp);
}

bool Net_Connection::Take_Echo(const uint64_t stamp) {
  if (!probeOutstanding || stamp != probeStamp) {
    return false;
  }
  roundTripMicroseconds = static_cast<int64_t>(Net_Now_Microseconds() - stamp);
  probeOutstanding = false;
  return true;
}

void Net_Connection::Start_Probing() {
  if (state != State::Open || probing) {
    return;
  }
  probing = true;
  Send_Probe();
  Arm_Probe_Timer();
}

void Net_Connection::Send_Probe() {
  const uint64_t stamp = Net_Now_Microseconds();
  probeStamp = stamp;
  probeOutstanding = true;
  Write_Control(Net_Control_Kind::Probe, stamp);
}

void Net_Connection::Arm_Probe_Timer() {
  probeTimer.expires_after(std::chrono::milliseconds(Net_Probe_Interval_Milliseconds));
  probeTimer.async_wait([self = shared_from_this()](const asio::error_code &error) {
    if (error || self->state != State::Open) {
      return;
    }
    // Until the echo is back the last probe still measures; a peer that
    // takes longer than the interval to answer gets no second probe.
    if (!self->probeOutstanding) {
      self->Send_Probe();
    }
    self->Arm_Probe_Timer();
  });
}

bool Net_Connection::Write_Control(const Net_Control_Kind kind, const uint64_t stamp) {
  uint8_t payload[Net_Control_Size];
  payload[0] = static_cast<uint8_t>(kind);
  for (uint32_t i = 1; i < Net_Control_Size; ++i) {
    payload[i] = static_cast<uint8_t>(stamp >> (8 * (i - 1)));
  }
  bool handOver = false;
  {
    const std::lock_guard<std::mutex> lock(sendMutex);
    if (!sendOpen) {
      return true;
    }
    if (kind == Net_Control_Kind::Echo && echoesQueued >= MOST_ECHOES_QUEUED) {
      return false;
    }
    handOver = Write_Or_Queue({Framed(Net_Control_Flag | Net_Control_Size, payload, Net_Control_Size),
                               kind == Net_Control_Kind::Echo ? Frame_Kind::Echo : Frame_Kind::Probe});
  }
  if (handOver) {
    // The polling thread may be the writer here.
    asio::post(socket.get_executor(), [self = shared_from_this()] { self->Resume_Writing(); });
  }
  return true;
}

void Net_Connection::Consider_Leaving_To_Poller() {
  if (quiet || deliverTo == nullptr || state == State::Closed) {
    return;
  }
  const auto sincePoll =
      static_cast<int64_t>(Net_Now_Microseconds() - lastPolled.load(std::memory_order_relaxed));
  if (sincePoll >= POLLER_QUIET_MICROSECONDS) {
    return;
  }
  int bufferBytes = 0;
  socklen_t length = sizeof bufferBytes;
  if (::getsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &bufferBytes, &length) != 0 ||
      !Set_Wake_Threshold(std::max(bufferBytes / WAKE_THRESHOLD_SHARE, 1))) {
    return;
  }
  quiet = true;
  leftToPoller = true;
  Arm_Quiet_Timer(POLLER_QUIET_MICROSECONDS - std::max<int64_t>(sincePoll, 0));
}

void Net_Connection::Arm_Quiet_Timer(const int64_t microseconds) {
  quietTimer.expires_after(std::chrono::microseconds(microseconds));
  quietTimer.async_wait([self = shared_from_this()](const asio::error_code &error) {
    if (!error && self->state != State::Closed) {
      self->Check_Poller_Quiet();
    }
  });
}

void Net_Connection::Check_Poller_Quiet() {
  const auto sincePoll =
      static_cast<int64_t>(Net_Now_Microseconds() - lastPolled.load(std::memory_order_relaxed));
  if (sincePoll < POLLER_QUIET_MICROSECONDS) {
    Arm_Quiet_Timer(POLLER_QUIET_MICROSECONDS - std::max<int64_t>(sincePoll, 0));
    return;
  }
  quiet = false;
  leftToPoller = false;
  // Bytes already waiting wake the transport thread at once.
  if (!Set_Wake_Threshold(1)) {
    Close_Now(Net_Result::Connection_Lost);
  }
}

bool Net_Connection::Set_Wake_Threshold(const int bytes) {
  return ::setsockopt(descriptor, SOL_SOCKET, SO_RCVLOWAT, &bytes, sizeof bytes) == 0;
}

Net_Link_Statistics Net_Connection::Statistics() const {
  Net_Link_Statistics statistics;
  const int64_t microseconds = roundTripMicroseconds;
  statistics.roundTripMilliseconds = microseconds < 0 ? -1 : (microseconds + 500) / 1000;
  statistics.queuedBytes = queuedBytes;
  statistics.recordsSent = recordsSent;
  statistics.bytesSent = bytesSent;
  statistics.recordsReceived = recordsReceived;
  statistics.bytesReceived = bytesReceived;
  return statistics;
}

void Net_Connection::Deliver_To_Owner(Net_Bytes &&record) {
  // A closing connection keeps reading only to see the peer's end.
  if (state == State::Open) {
    owner.On_Record(*this, std::move(record));
  }
}

void Net_Connection::On_Read_Error(const asio::error_code &error) {
  Close_Now(error == asio::error::eof ? Net_Result::Connection_Closed : Net_Result::Connection_Lost);
}

void Net_Connection::Send(const std::shared_ptr<const Net_Bytes> &framed) {
  Send_Record(framed->data() + 4, framed->size() - 4, framed);
}

void Net_Connection::Send(const uint8_t *const bytes, const uint32_t size) {
  Send_Record(bytes, size, nullptr);
}

void Net_Connection::Send_Record(const uint8_t *const bytes, const size_t size,
                                 std::shared_ptr<const Net_Bytes> framed) {
  const auto total = static_cast<int64_t>(size + 4);
  // Counted with the frames already held, before it is judged.
  const int64_t queued = queuedBytes += total;
  bool overLimit = false;
  bool handOver = false;
  {
    const std::lock_guard<std::mutex> lock(sendMutex);
    if (!sendOpen) {
      queuedBytes -= total;
      return;
    }
    if (mostUnsentBytes != 0 && static_cast<uint64_t>(queued) > mostUnsentBytes) {
      queuedBytes -= total;
      // Nothing more is taken from the moment the peer is judged gone.
      sendOpen = false;
      overLimit = true;
    } else if (!writeQueue.empty() || writerBusy) {
      writeQueue.push_back({framed ? std::move(framed) : Framed(static_cast<uint32_t>(size), bytes, static_cast<uint32_t>(size)),
                            Frame_Kind::Record});
    } else {
      uint8_t lengthWord[4];
      for (int i = 0; i < 4; ++i) {
        lengthWord[i] = static_cast<uint8_t>(size >> (8 * i));
      }
      const size_t written = Write_Directly(lengthWord, bytes, size);
      if (written == size + 4) {
        Count_Sent(Frame_Kind::Record, size + 4);
      } else {
        // Framed only now that it has to wait.
        handOver = Hand_Over_Rest(
            {framed ? std::move(framed) : Framed(static_cast<uint32_t>(size), bytes, static_cast<uint32_t>(size)),
             Frame_Kind::Record},
            written);
      }
    }
  }
  if (overLimit) {
    asio::post(socket.get_executor(), [self = shared_from_this()] { self->Close_Now(Net_Result::Protocol_Error); });
  } else if (handOver) {
    asio::post(socket.get_executor(), [self = shared_from_this()] { self->Resume_Writing(); });
  }
}

size_t Net_Connection::Write_Directly(const uint8_t *const lengthWord, const uint8_t *const bytes, const size_t size) {
  lastDrained = Net_Now_Milliseconds();
  size_t written = 0;
  while (descriptor >= 0 && written < size + 4) {
    iovec pieces[2];
    int count = 0;
    if (written < 4) {
      pieces[count++] = {const_cast<uint8_t *>(lengthWord + written), 4 - written};
    }
    const size_t bodyDone = written < 4 ? 0 : written - 4;
    if (bodyDone < size) {
      pieces[count++] = {const_cast<uint8_t *>(bytes + bodyDone), size - bodyDone};
    }
    msghdr message{};
    message.msg_iov = pieces;
    message.msg_iovlen = static_cast<size_t>(count);
    const ssize_t sent = ::sendmsg(descriptor, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) {
      written += static_cast<size_t>(sent);
    } else if (!(sent < 0 && errno == EINTR)) {
      break;
    }
  }
  return written;
}

bool Net_Connection::Hand_Over_Rest(Queued_Frame frame, const size_t written) {
  // The rest, or the failure, is the transport thread's to meet.
  if (frame.kind == Frame_Kind::Echo) {
    ++echoesQueued;
  }
  frontWritten = written;
  writeQueue.push_back(std::move(frame));
  writerBusy = true;
  return true;
}

bool Net_Connection::Write_Or_Queue(Queued_Frame frame) {
  if (!writeQueue.empty() || writerBusy) {
    if (frame.kind == Frame_Kind::Echo) {
      ++echoesQueued;
    }
    writeQueue.push_back(std::move(frame));
    return false;
  }
  const Net_Bytes &bytes = *frame.bytes;
  const size_t written = Write_Directly(bytes.data(), bytes.data() + 4, bytes.size() - 4);
  if (written == bytes.size()) {
    Count_Sent(frame.kind, bytes.size());
    return false;
  }
  return Hand_Over_Rest(std::move(frame), written);
}

void Net_Connection::Resume_Writing() {
  bool waiting = false;
  {
    const std::lock_guard<std::mutex> lock(sendMutex);
    waiting = !writeQueue.empty();
  }
  if (waiting && !drainArmed && drainMilliseconds > 0) {
    Arm_Drain_Timer(drainMilliseconds);
  }
  Write_Next();
}

void Net_Connection::Arm_Drain_Timer(const int64_t milliseconds) {
  drainArmed = true;
  drainTimer.expires_after(std::chrono::milliseconds(milliseconds));
  drainTimer.async_wait([self = shared_from_this()](const asio::error_code &error) {
    self->drainArmed = false;
    if (!error) {
      self->Check_Drained();
    }
  });
}

void Net_Connection::Check_Drained() {
  bool waiting = false;
  {
    const std::lock_guard<std::mutex> lock(sendMutex);
    waiting = !writeQueue.empty();
  }
  if (state != State::Open || !waiting) {
    return;
  }
  const int64_t still = drainMilliseconds - (Net_Now_Milliseconds() - lastDrained);
  if (still <= 0) {
    Close_Now(Net_Result::Protocol_Error);
  } else {
    Arm_Drain_Timer(still);
  }
}

void Net_Connection::Write_Next() {
  enum class Outcome { Drained, Blocked, Failed } outcome = Outcome::Drained;
  {
    const std::lock_guard<std::mutex> lock(sendMutex);
    writerBusy = false;
    while (!writeQueue.empty() && descriptor >= 0) {
      // Piece by piece rather than whole, so that a peer taking a long
      // record slowly is seen to drain.
      const Net_Bytes &front = *writeQueue.front().bytes;
      const ssize_t sent = ::send(descriptor, front.data() + frontWritten, front.size() - frontWritten,
                                  MSG_DONTWAIT | MSG_NOSIGNAL);
      if (sent > 0) {
        frontWritten += static_cast<size_t>(sent);
        lastDrained = Net_Now_Milliseconds();
        if (frontWritten == front.size()) {
          Forget_Front(true);
        }
      } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        writerBusy = true;
        outcome = Outcome::Blocked;
        break;
      } else if (!(sent < 0 && errno == EINTR)) {
        Forget_Front(false);
        outcome = Outcome::Failed;
        break;
      }
    }
  }
  if (outcome == Outcome::Blocked) {
    Await_Writable();
  } else if (outcome == Outcome::Failed) {
    Close_Now(Net_Result::Connection_Lost);
  } else if (state == State::Closing) {
    Finish_Sending();
  }
}

void Net_Connection::Await_Writable() {
  socket.async_wait(asio::socket_base::wait_write, [self = shared_from_this()](const asio::error_code &error) {
    if (self->state == State::Closed) {
      return;
    }
    if (error) {
      self->Close_Now(Net_Result::Connection_Lost);
      return;
    }
    self->Write_Next();
  });
}

void Net_Connection::Drop_Write_Queue() {
  while (!writeQueue.empty()) {
    Forget_Front(false);
  }
}

void Net_Connection::Forget_Front(const bool sent) {
  frontWritten = 0;
  const Queued_Frame &front = writeQueue.front();
  if (sent) {
    Count_Sent(front.kind, front.bytes->size());
  } else if (front.kind == Frame_Kind::Record) {
    queuedBytes -= static_cast<int64_t>(front.bytes->size());
  }
  if (front.kind == Frame_Kind::Echo) {
    --echoesQueued;
  }
  writeQueue.pop_front();
}

void Net_Connection::Count_Sent(const Frame_Kind kind, const size_t size) {
  if (kind == Frame_Kind::Record) {
    queuedBytes -= static_cast<int64_t>(size);
    ++recordsSent;
    bytesSent += static_cast<uint64_t>(size);
  }
}

void Net_Connection::Finish_Sending() {
  // The peer sees the end of the stream after the last record and closes its
  // side; reading on until then keeps unread bytes from turning into a reset
  // that could destroy records still in flight.
  asio::error_code error;
  socket.shutdown(asio::ip::tcp::socket::shutdown_send, error);
  if (error) {
    Close_Now(Net_Result::Connection_Lost);
  }
}

void Net_Connection::Leave_Open(const Net_Result why) {
  if (state == State::Open) {
    state = State::Closing;
    {
      const std::lock_guard<std::mutex> lock(sendMutex);
      sendOpen = false;
    }
    {
      // No record read after this reaches the queue ahead of the end.
      const std::lock_guard<std::mutex> lock(receiveMutex);
      receiving = false;
    }
    // A queued timer handler still runs, but sees the connection not open.
    probeTimer.cancel();
    owner.On_Closed(*this, why);
  }
}

void Net_Connection::Close_After_Flush(const Net_Result why) {
  if (state != State::Open) {
    return;
  }
  const auto self = shared_from_this();  // the owner may drop its reference
  Leave_Open(why);
  if (state != State::Closing) {
    return;
  }
  Set_Deadline(LINGER_MILLISECONDS);
  bool idle = false;
  {
    const std::lock_guard<std::mutex> lock(sendMutex);
    idle = writeQueue.empty() && !writerBusy;
  }
  if (idle) {
    Finish_Sending();
  }
}

void Net_Connection::Close_Now(const Net_Result why) {
  if (state == State::Closed) {
    return;
  }
  const auto self = shared_from_this();
  Leave_Open(why);
  state = State::Closed;
  Cancel_Deadline();
  drainTimer.cancel();
  quietTimer.cancel();
  {
    const std::scoped_lock lock(sendMutex, receiveMutex);
    descriptor = -1;
    Drop_Write_Queue();
  }
  asio::error_code ignored;
  socket.close(ignored);
}

}  // namespace platform
