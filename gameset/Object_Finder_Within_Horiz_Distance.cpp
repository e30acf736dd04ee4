/*
 * Filters what the near-object lookup gathers around a context that has a spatial part, dropping
 * the context itself, objects that are not live and armies.
 */
#include "gameset/Object_Finder_Within_Horiz_Distance.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Finder_Admission.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Object_Places.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <vector>

bool Object_Finder_Within_Horiz_Distance::Find_Server(Server_Side_Object &context,
                                                      Server_Finder_Result_List &results) const {
  if (!Answers(context, Object_Interface::SPATIAL)) {
    return false;
  }
  const float r = radius->Evaluate_Server(context);
  std::vector<Finder_Role_Sources::Near_Object> near;
  // The negated test turns away NaN as well as zero and negative radii before the cast. The cast
  // drops the fraction, so 7.9 collects with 7.
  if (!(r > 0.0f) || !Finder_Role_Sources::Current().Collect_Near(context, static_cast<int32_t>(r), near)) {
    return false;
  }
  bool appended = false;
  for (const Finder_Role_Sources::Near_Object &found : near) {
    Server_Side_Object *const candidate = found.object;
    if (candidate != &context && Finder_Admission::Is_Live(*candidate) &&
        !Answers(*candidate, Object_Interface::ARMY)) {
      results.push_back(candidate);
      appended = true;
    }
  }
  return appended;
}
