#pragma once

#include <list>

class Client_Side_Object;
class Server_Side_Object;

// What a finder evaluation appends to, in the order found; duplicates are
// kept. The caller owns the list, not the objects.
using Server_Finder_Result_List = std::list<Server_Side_Object *>;
using Client_Finder_Result_List = std::list<Client_Side_Object *>;
