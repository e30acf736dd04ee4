#pragma once

#include <vector>

class Server_Side_Object;

// The objects a group holds itself, in the order it keeps them: an army's characters, formations and
// sub-armies, a formation's members, a town's or city's members; none for
// any other object.
std::vector<Server_Side_Object *> Group_Members(Server_Side_Object &group);
