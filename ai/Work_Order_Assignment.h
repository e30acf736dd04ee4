#pragma once

#include "gameset/Finder_Result_List.h"

class Server_Settlement;
class Work_Order_Blueprint;

// One run of a work order over the candidate workers its finder found for
// the settlement: keeps the workers already doing what is wanted, and
// gives the wanted orders to the idle and the released ones, nearest
// workers first. Nothing of the run is kept.
void work_order_assign(const Work_Order_Blueprint &workOrder, const Server_Finder_Result_List &candidates,
                       Server_Settlement &settlement);
