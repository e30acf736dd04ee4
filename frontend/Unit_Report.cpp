/*
 * Prints the positions of a running game's characters at steps of game time. Update chooses the
 * side this process reports and that side's clock, decides whether a report is due and calls the
 * matching printer. The schedule lives in side and nextMs, so Update has to be called repeatedly
 * on the same object.
 */
#include "frontend/Unit_Report.h"

#include "clientserver/Client.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "objects/Client_Character.h"
#include "objects/Server_Character.h"

#include <cmath>

Unit_Report::Unit_Report(const double intervalSeconds, std::FILE *const out)
    : intervalMs(static_cast<uint32_t>(std::lround(intervalSeconds * 1000.0))), out(out) {
  // An interval under half a millisecond rounds to 0, and Update divides by it.
  if (intervalMs == 0) {
    intervalMs = 1;
  }
}

void Unit_Report::Update() {
  // The host reports its server even while its own client plays along.
  const Server *const server = Server::Instance();
  const Client *const client = Client::Instance();
  const void *reported = nullptr;
  uint32_t now = 0;
  if (server != nullptr && server->Is_Running()) {
    reported = server;
    now = Time_Manager::Server_Clock().Current_Milliseconds();
  } else if (client != nullptr && client->Is_Running()) {
    reported = client;
    now = client->Current_Time();
  } else {
    // Forgetting the side makes the next game report at once, even if its object has the same
    // address.
    side = nullptr;
    return;
  }
  // A new game, or a clock set back by a loaded save: report at once.
  if (reported != side || now + intervalMs < nextMs) {
    // nextMs is at most one interval ahead of the clock that set it, so a wider gap means the
    // clock went back. With an interval of 1000 and nextMs at 5000, a clock of 3999 starts over
    // while 4000 still waits.
    side = reported;
    nextMs = now;
  }
  // Missed steps are not made up: at an interval of 1000, a late report at 7300 puts the next at
  // 8000.
  if (now < nextMs) {
    return;
  }
  // On whole multiples of the interval, so that host and client report at
  // the same game times.
  nextMs = (now / intervalMs + 1) * intervalMs;
  if (reported == server) {
    Print_Server_Units(*server, now);
  } else {
    Print_Client_Units(*client, now);
  }
  // Output to a file or pipe is usually buffered, so the flush lets a reader see each report as it
  // is made.
  std::fflush(out);
}

size_t Unit_Report::Print_Server_Units(const Server &server, const uint32_t milliseconds) const {
  size_t lines = 0;
  for (Server_Side_Object *object = server.First_Object(); object != nullptr;
       object = server.Next_Object(object->Network_Id())) {
    // Objects of other kinds fail the cast and are passed over without counting as lines.
    auto *const character = dynamic_cast<Server_Character *>(object);
    if (character == nullptr) {
      continue;
    }
    const Vec3<float> &at = *character->Get_Position();
    std::fprintf(out, "unit %.2f %d %.2f %.2f\n", milliseconds / 1000.0, character->Network_Id(),
                 static_cast<double>(at.x), static_cast<double>(at.z));
    ++lines;
  }
  return lines;
}

size_t Unit_Report::Print_Client_Units(const Client &client, const uint32_t milliseconds) const {
  size_t lines = 0;
  for (Client_Side_Object *object = client.First_Object(); object != nullptr;
       object = client.Next_Object(object->Network_Id())) {
    const auto *const character = dynamic_cast<const Client_Character *>(object);
    if (character == nullptr) {
      continue;
    }
    const Vec3<float> at = character->Position();
    std::fprintf(out, "unit %.2f %d %.2f %.2f\n", milliseconds / 1000.0, character->Network_Id(),
                 static_cast<double>(at.x), static_cast<double>(at.z));
    ++lines;
  }
  return lines;
}
