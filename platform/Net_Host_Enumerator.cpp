/*
 * Runs one enumeration at a time on a UDP socket. Start opens the socket and settles the targets,
 * resolving a named host first; Begin then sets two chains going, one that receives answers and
 * one that sends queries on a timer. Every handler carries the serial it was started under and
 * does nothing once Stop has raised it. Results and failures leave only as events in the queue,
 * which must outlive this object, as this object must outlive its handlers.
 */
#include "platform/Net_Host_Enumerator.h"

#include "platform/Net_Enumeration_Message.h"

#include <algorithm>
#include <memory>
#include <random>

namespace platform {

namespace {

constexpr int64_t QUERY_INTERVAL_MILLISECONDS = 1500;

}  // namespace

Net_Host_Enumerator::Net_Host_Enumerator(asio::io_context &io, Net_Event_Queue &events)
    : events(events), socket(io), resolver(io), timer(io) {}

void Net_Host_Enumerator::Start(const std::string &host, const uint16_t port,
                                const Net_Guid &application) {
  Stop();
  this->application = application;
  token = std::random_device()();
  asio::error_code error;
  socket.open(asio::ip::udp::v4(), error);
  if (!error) {
    // Port 0 lets the system pick a free port, and the hosts' answers come back to it.
    socket.bind(asio::ip::udp::endpoint(asio::ip::udp::v4(), 0), error);
  }
  if (error) {
    Stop();
    // With no host named, the event carries the broadcast address instead, and this one event
    // covers both targets.
    Report_Failure(host.empty() ? asio::ip::address_v4::broadcast().to_string() : host, port, error);
    return;
  }
  if (host.empty()) {
    // Systems refuse a send to the broadcast address without this option.
    socket.set_option(asio::socket_base::broadcast(true), error);
    // A host on this machine may hear both targets and answer twice; the two answers then carry
    // the same instance and search number.
    Begin({asio::ip::udp::endpoint(asio::ip::address_v4::broadcast(), port),
           asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), port)});
    return;
  }
  const uint32_t current = serial;
  resolver.async_resolve(asio::ip::udp::v4(), host, std::to_string(port),
                         [this, current, host, port](const asio::error_code &resolveError,
                                                     const asio::ip::udp::resolver::results_type &results) {
                           if (current != serial) {
                             return;
                           }
                           if (resolveError) {
                             Report_Failure(host, port, resolveError);
                             return;
                           }
                           std::vector<asio::ip::udp::endpoint> found;
                           for (const auto &entry : results) {
                             // A name may resolve to several addresses; each becomes a target with
                             // its own failure flag.
                             found.push_back(entry.endpoint());
                           }
                           Begin(found);
                         });
}

void Net_Host_Enumerator::Stop() {
  ++serial;
  targets.clear();
  failureTold.clear();
  sentQueries.clear();
  // The next enumeration numbers its queries from 1 again.
  queriesSent = 0;
  resolver.cancel();
  timer.cancel();
  asio::error_code ignored;
  socket.close(ignored);
}

void Net_Host_Enumerator::Begin(const std::vector<asio::ip::udp::endpoint> &found) {
  targets = found;
  // Sized before any query goes out, since the send handlers index it by target.
  failureTold.assign(targets.size(), false);
  Receive(serial);
  Send_Queries();
  Schedule_Queries(serial);
}

void Net_Host_Enumerator::Send_Queries() {
  Net_Enumeration_Query query;
  query.application = application;
  query.token = token;
  query.sentTime = static_cast<uint32_t>(Net_Now_Milliseconds());
  // One entry serves all targets, as they are sent the same bytes.
  sentQueries.push_back(Sent_Query{query.sentTime, ++queriesSent});
  // With four remembered and 1500 milliseconds between rounds, query 1 drops out when query 5 is
  // sent, about 6 seconds later; an answer to it arriving after that is ignored.
  if (sentQueries.size() > QUERIES_REMEMBERED) {
    sentQueries.pop_front();
  }
  auto bytes = std::make_shared<Net_Bytes>();
  Net_Enumeration_Message::Encode_Query(query, *bytes);
  const uint32_t current = serial;
  for (size_t i = 0; i < targets.size(); ++i) {
    // A network that refuses one target must not end the enumeration.
    socket.async_send_to(asio::buffer(*bytes), targets[i],
                         [this, bytes, current, i](const asio::error_code &error, size_t) {
                           // The serial is tested before failureTold is read, because after a Stop
                           // the same index may belong to another enumeration's target or to none.
                           if (!error || current != serial || i >= targets.size() || failureTold[i]) {
                             return;
                           }
                           failureTold[i] = true;
                           Report_Failure(targets[i].address().to_string(), targets[i].port(), error);
                         });
  }
}

void Net_Host_Enumerator::Report_Failure(const std::string &address, const uint16_t port,
                                         const asio::error_code &error) {
  Net_Event event;
  event.type = Net_Event_Type::Enumeration_Failed;
  event.hostAddress = address;
  event.hostPort = port;
  event.reason = error.message();
  events.Push(std::move(event));
}

void Net_Host_Enumerator::Schedule_Queries(const uint32_t current) {
  timer.expires_after(std::chrono::milliseconds(QUERY_INTERVAL_MILLISECONDS));
  timer.async_wait([this, current](const asio::error_code &error) {
    if (error || current != serial) {
      return;
    }
    Send_Queries();
    // Armed again only after the wait has ended, so an enumeration has at most one wait pending.
    Schedule_Queries(current);
  });
}

void Net_Host_Enumerator::Receive(const uint32_t current) {
  socket.async_receive_from(asio::buffer(datagram), sender,
                            [this, current](const asio::error_code &error, const size_t size) {
                              if (error || current != serial) {
                                return;
                              }
                              // Reads datagram and sender, so it must run before Receive hands
                              // both to the next operation.
                              On_Answer(size);
                              Receive(current);
                            });
}

void Net_Host_Enumerator::On_Answer(const size_t size) {
  Net_Enumeration_Answer answer;
  if (!Net_Enumeration_Message::Decode_Answer(datagram, size, answer) || answer.token != token ||
      answer.application != application) {
    return;
  }
  // Two queries sent within one millisecond share a time: the answer
  // counts for the later.
  const auto asked = std::find_if(sentQueries.rbegin(), sentQueries.rend(), [&answer](const Sent_Query &sent) {
    return sent.sentTime == answer.sentTime;
  });
  if (asked == sentQueries.rend()) {
    return;
  }
  Net_Event event;
  event.type = Net_Event_Type::Host_Found;
  event.hostAddress = sender.address().to_string();
  event.hostPort = sender.port();
  // Unsigned subtraction stays right when the 32-bit clock wraps: sent at 4294967280 and answered
  // at 16 gives 32 milliseconds.
  event.latencyMilliseconds = static_cast<uint32_t>(Net_Now_Milliseconds()) - asked->sentTime;
  event.instance = answer.instance;
  event.search = asked->number;
  event.name = std::move(answer.sessionName);
  event.data = std::move(answer.answer);
  events.Push(std::move(event));
}

}  // namespace platform
