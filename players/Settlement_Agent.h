#pragma once

class Server_Side_Object;

// Whoever runs a town or city for the computer player: the settlement tells
// it of every member lost. The computer player's library implements it and
// links it to the settlement, and clears the link before the agent goes.
class Settlement_Agent {
 public:
  virtual void Report_Character_Lost(Server_Side_Object &character) = 0;
  virtual void Report_Building_Lost(Server_Side_Object &building) = 0;

 protected:
  Settlement_Agent() = default;
  Settlement_Agent(const Settlement_Agent &) = delete;
  Settlement_Agent &operator=(const Settlement_Agent &) = delete;
  ~Settlement_Agent() = default;
};
