#pragma once

#include <cstdint>
#include <cstdio>

class Client;
class Server;

// The program's report of where the characters of a running game stand:
// every interval of game time, one line "unit <seconds> <id> <x> <z>" per
// character, numbers as "%.2f" (the id whole). A process that runs the
// level's server reports its objects on the server clock; a client of a
// network game reports its replicas on the client clock, so that both
// sides print lines that can be compared.
class Unit_Report {
 public:
  // intervalSeconds above 0.
  explicit Unit_Report(double intervalSeconds, std::FILE *out = stdout);

  // Once per frame: prints when the game's clock has reached the next
  // report. A new game starts the count afresh.
  void Update();

  // One report of the side's characters at the clock's time, in order of
  // network id; the number of lines.
  size_t Print_Server_Units(const Server &server, uint32_t milliseconds) const;
  size_t Print_Client_Units(const Client &client, uint32_t milliseconds) const;

 private:
  uint32_t intervalMs;
  std::FILE *out;
  // The side reported last and the clock time of its next report.
  const void *side = nullptr;
  uint32_t nextMs = 0;
};
