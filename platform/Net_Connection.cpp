#include "platform/Net_Connection.h"

#include <utility>

namespace platform {

namespace {

// How long a closing connection may take to hand over what is queued and to
// see the peer close in turn.
constexpr int64_t LINGER_MILLISECONDS = 2000;

}  // namespace

Net_Connection::Net_Connection(asio::ip::tcp::socket socket, Net_Connection_Owner &owner)
    : socket(std::move(socket)),
      timer(this->socket.get_executor()),
      owner(owner),
      lastReceived(Net_Now_Milliseconds()) {
  asio::error_code ignored;
  this->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
}

std::shared_ptr<const Net_Bytes> Net_Connection::Frame(const uint8_t *bytes, const uint32_t size) {
  auto framed = std::make_shared<Net_Bytes>();
  framed->reserve(size_t{size} + 4);
  for (int shift = 0; shift < 32; shift += 8) {
    framed->push_back(static_cast<uint8_t>(size >> shift));
  }
  framed->insert(framed->end(), bytes, bytes + size);
  return framed;
}

void Net_Connection::Start_Reading() {
  Read_Header();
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
                     const uint32_t size = self->header[0] | (self->header[1] << 8) |
                                           (self->header[2] << 16) |
                                           (static_cast<uint32_t>(self->header[3]) << 24);
                     if (size > Net_Maximum_Record_Size) {
                       self->Close_Now(Net_Result::Record_Too_Large);
                     } else if (size == 0) {
                       self->Deliver(Net_Bytes());
                     } else {
                       self->Read_Payload(size);
                     }
                   });
}

void Net_Connection::Read_Payload(const uint32_t size) {
  payload.resize(size);
  asio::async_read(socket, asio::buffer(payload),
                   [self = shared_from_this()](const asio::error_code &error, size_t) {
                     if (error) {
                       self->On_Read_Error(error);
                       return;
                     }
                     self->Deliver(std::move(self->payload));
                   });
}

void Net_Connection::Deliver(Net_Bytes &&record) {
  lastReceived = Net_Now_Milliseconds();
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
  if (state != State::Open) {
    queuedBytes -= static_cast<int64_t>(framed->size());
    return;
  }
  writeQueue.push_back(framed);
  Write_Next();
}

void Net_Connection::Write_Next() {
  if (writing || writeQueue.empty()) {
    return;
  }
  writing = true;
  asio::async_write(socket, asio::buffer(*writeQueue.front()),
                    [self = shared_from_this()](const asio::error_code &error, size_t) {
                      self->On_Written(error);
                    });
}

void Net_Connection::On_Written(const asio::error_code &error) {
  writing = false;
  queuedBytes -= static_cast<int64_t>(writeQueue.front()->size());
  writeQueue.pop_front();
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
  for (const auto &framed : writeQueue) {
    queuedBytes -= static_cast<int64_t>(framed->size());
  }
  writeQueue.clear();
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
  asio::error_code ignored;
  socket.close(ignored);
  if (!writing) {
    Drop_Write_Queue();
  }
}

}  // namespace platform
