#pragma once

class Client;

// What the in-process client holds once a level has played: each replica
// with its kind, blueprint, owner and controller; the members of each group
// replica; each ordered pair of the level's players with the status the
// first holds toward the second.
void Print_Client_View(const Client &client);
