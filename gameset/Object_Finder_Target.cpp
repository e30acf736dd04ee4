/*
 * Asks one source of a target after another and stops at the first whose append succeeds, so the
 * order of the || operands is the order of precedence.
 */
#include "gameset/Object_Finder_Target.h"

#include "gameset/Command_Blueprint.h"
#include "gameset/Finder_Admission.h"
#include "gameset/Finder_Role_Sources.h"

bool Object_Finder_Target::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  Finder_Role_Sources &sources = Finder_Role_Sources::Current();
  if (Finder_Admission::Append_If_Present(results, Command_Blueprint::Current_Command_Target()) ||
      Finder_Admission::Append_If_Present(results, sources.Evaluated_Order_Target()) ||
      Finder_Admission::Append_If_Present(results, sources.Pending_Order_Target())) {
    return true;
  }
  // The only source that depends on the context. The && keeps the append from running when no task
  // target is reported.
  Server_Side_Object *target = nullptr;
  return sources.Current_Task_Target(context, target) && Finder_Admission::Append_If_Present(results, target);
}

// The context goes unused, since both client sources are asked without it.
bool Object_Finder_Target::Find_Client(Client_Side_Object &, Client_Finder_Result_List &results) const {
  Finder_Role_Sources &sources = Finder_Role_Sources::Current();
  return Finder_Admission::Append_If_Present(results, sources.Client_Evaluated_Order_Target()) ||
         Finder_Admission::Append_If_Present(results, sources.Object_Under_Pointer());
}
