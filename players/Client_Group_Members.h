#pragma once

#include <vector>

class Client_Side_Object;

// The direct members of a formation, army, town or city replica; false,
// leaving the list alone, for every other object.
bool Client_Group_Members(const Client_Side_Object &object, std::vector<Client_Side_Object *> &members);
