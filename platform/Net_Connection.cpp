#include "platform/Net_Connection.h"

#include "platform/Byte_Reader.h"

#include <algorithm>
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
      drainTimer(this->socket.get_executor()),
      probeTimer(this->socket.get_executor()),
      lastReceived(Net_Now_Milliseconds()) {
  asio::error_code ignored;
  this->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  remoteAddress = this->socket.remote_endpoint(ignored).address();
}

std::shared_ptr<const Net_Bytes> Net_Connection::Frame(const uint8_t *bytes, const uint32_t size) {
  return Framed(size, bytes, size);
}

void Net_Connection::Start_Reading() {
  Read_Header();
}

void Net_Connection::Set_Largest_Record(const uint32_t size) {
  largestRecord = size < Net_Maximum_Record_Size ? size : Net_Maximum_Record_Size;
}

void Net_Connection::Set_Send_Limits(const uint64_t mostUnsent, const int64_t drain) {
  mostUnsentBytes = mostUnsent;
  drainMilliseconds = drain;
  if (!writeQueue.empty() && !drainArmed && drainMilliseconds > 0) {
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

void Net_Connection::Read_Header() {
  asio::async_read(socket, asio::buffer(header),
                   [self = shared_from_this()](const asio::error_code &error, size_t) {
                     if (error) {
                       self->On_Read_Error(error);
                       return;
                     }
                     const uint32_t size = Byte_Reader(self->header, sizeof self->header).Read_U32();
                     if ((size & Net_Control_Flag) != 0) {
                       if ((size & ~Net_Control_Flag) == Net_Control_Size) {
                         self->Read_Control();
                       } else {
                         self->Close_Now(Net_Result::Protocol_Error);
                       }
                     } else if (size > self->largestRecord) {
                       self->Close_Now(Net_Result::Record_Too_Large);
                     } else if (size == 0) {
                       self->Deliver(Net_Bytes());
                     } else {
                       self->Read_Payload(size);
                     }
                   });
}

void Net_Connection::Read_Payload(const uint32_t size) {
  payload.clear();
  payloadSize = size;
  Read_Payload_Chunk();
}

void Net_Connection::Read_Payload_Chunk() {
  const size_t have = payload.size();
  const size_t step = std::min<size_t>(payloadSize - have, std::max<size_t>(FIRST_PAYLOAD_CHUNK, have));
  if (!owner.May_Buffer(*this, step)) {
    // The host has no more room for machines still joining.
    Close_Now(Net_Result::Session_Full);
    return;
  }
  payload.resize(have + step);
  asio::async_read(socket, asio::buffer(payload.data() + have, step),
                   [self = shared_from_this()](const asio::error_code &error, size_t) {
                     if (error) {
                       self->On_Read_Error(error);
                     } else if (self->payload.size() < self->payloadSize) {
                       self->Read_Payload_Chunk();
                     } else {
                       self->Deliver(std::move(self->payload));
                     }
                   });
}

void Net_Connection::Read_Control() {
  asio::async_read(socket, asio::buffer(control),
                   [self = shared_from_this()](const asio::error_code &error, size_t) {
                     if (error) {
                       self->On_Read_Error(error);
                       return;
                     }
                     self->Obey_Control();
                     if (self->state != State::Closed) {
                       self->Read_Header();
                     }
                   });
}

void Net_Connection::Obey_Control() {
  uint64_t stamp = 0;
  for (uint32_t i = Net_Control_Size - 1; i >= 1; --i) {
    stamp = (stamp << 8) | control[i];
  }
  switch (static_cast<Net_Control_Kind>(control[0])) {
    case Net_Control_Kind::Probe:
      Answer_Probe(stamp);
      return;
    case Net_Control_Kind::Echo:
      Take_Echo(stamp);
      return;
  }
  Close_Now(Net_Result::Protocol_Error);
}

void Net_Connection::Answer_Probe(const uint64_t stamp) {
  if (state != State::Open) {
    return;
  }
  if (echoesQueued >= MOST_ECHOES_QUEUED) {
    Close_Now(Net_Result::Protocol_Error);
    return;
  }
  Write_Control(Net_Control_Kind::Echo, stamp);
}

void Net_Connection::Take_Echo(const uint64_t stamp) {
  if (!probeOutstanding || stamp != probeStamp) {
    Close_Now(Net_Result::Protocol_Error);
    return;
  }
  probeOutstanding = false;
  roundTripMicroseconds = static_cast<int64_t>(Net_Now_Microseconds() - probeStamp);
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
  probeOutstanding = true;
  probeStamp = Net_Now_Microseconds();
  Write_Control(Net_Control_Kind::Probe, probeStamp);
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

void Net_Connection::Write_Control(const Net_Control_Kind kind, const uint64_t stamp) {
  uint8_t payload[Net_Control_Size];
  payload[0] = static_cast<uint8_t>(kind);
  for (uint32_t i = 1; i < Net_Control_Size; ++i) {
    payload[i] = static_cast<uint8_t>(stamp >> (8 * (i - 1)));
  }
  if (kind == Net_Control_Kind::Echo) {
    ++echoesQueued;
  }
  Enqueue({Framed(Net_Control_Flag | Net_Control_Size, payload, Net_Control_Size),
           kind == Net_Control_Kind::Echo ? Frame_Kind::Echo : Frame_Kind::Probe});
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

void Net_Connection::Deliver(Net_Bytes &&record) {
  lastReceived = Net_Now_Milliseconds();
  ++recordsReceived;
  bytesReceived += record.size() + 4;
  // A closing connection keeps reading only to see the peer's end.
  if (state == State::Open) {
    owner.On_Record(*this, std::move(record));
  }
  if (state != State::Closed) {
    Read_Header();
  }
}

void Net_Connection::On_Read_Error(const asio::error_code &error) {
  Close_Now(error == asio::error::eof ? Net_Result::Connection_Closed : Net_Result::Connection_Lost);
}

void Net_Connection::Write(const std::shared_ptr<const Net_Bytes> &framed) {
  const auto size = static_cast<int64_t>(framed->size());
  if (state != State::Open) {
    queuedBytes -= size;
    return;
  }
  // Counted with the frames the main thread has handed over but not yet
  // posted here, which are held just the same.
  if (mostUnsentBytes != 0 && static_cast<uint64_t>(queuedBytes.load()) > mostUnsentBytes) {
    queuedBytes -= size;
    Close_Now(Net_Result::Protocol_Error);
    return;
  }
  Enqueue({framed, Frame_Kind::Record});
}

void Net_Connection::Enqueue(Queued_Frame frame) {
  if (writeQueue.empty()) {
    lastDrained = Net_Now_Milliseconds();
    if (!drainArmed && drainMilliseconds > 0) {
      Arm_Drain_Timer(drainMilliseconds);
    }
  }
  writeQueue.push_back(std::move(frame));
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
  if (state != State::Open || writeQueue.empty()) {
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
  if (writing || writeQueue.empty()) {
    return;
  }
  writing = true;
  // Piece by piece rather than whole, so that a peer taking a long record
  // slowly is seen to drain.
  const Net_Bytes &front = *writeQueue.front().bytes;
  socket.async_write_some(asio::buffer(front.data() + frontWritten, front.size() - frontWritten),
                          [self = shared_from_this()](const asio::error_code &error, const size_t byteCount) {
                            self->On_Written(error, byteCount);
                          });
}

void Net_Connection::On_Written(const asio::error_code &error, const size_t byteCount) {
  writing = false;
  if (!error) {
    frontWritten += byteCount;
    lastDrained = Net_Now_Milliseconds();
  }
  const bool whole = !error && frontWritten == writeQueue.front().bytes->size();
  if (whole || error) {
    Forget_Front(whole);
  }
  if (error) {
    Close_Now(Net_Result::Connection_Lost);
  }
  if (state == State::Closed) {
    Drop_Write_Queue();
  } else if (!writeQueue.empty()) {
    Write_Next();
  } else if (state == State::Closing) {
    Finish_Sending();
  }
}

void Net_Connection::Drop_Write_Queue() {
  while (!writeQueue.empty()) {
    Forget_Front(false);
  }
}

void Net_Connection::Forget_Front(const bool sent) {
  frontWritten = 0;
  const Queued_Frame &front = writeQueue.front();
  const auto size = static_cast<int64_t>(front.bytes->size());
  if (front.kind == Frame_Kind::Record) {
    queuedBytes -= size;
    if (sent) {
      ++recordsSent;
      bytesSent += static_cast<uint64_t>(size);
    }
  } else if (front.kind == Frame_Kind::Echo) {
    --echoesQueued;
  }
  writeQueue.pop_front();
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
  if (!writing) {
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
  asio::error_code ignored;
  socket.close(ignored);
  if (!writing) {
    Drop_Write_Queue();
  }
}

}  // namespace platform
