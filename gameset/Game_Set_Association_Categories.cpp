/*
 * Answers questions about associate categories by forwarding to the static
 * Associate_Category_Registry; the object itself holds no state.
 */
#include "gameset/Game_Set_Association_Categories.h"

#include "gameset/Associate_Category_Registry.h"
#include "gameset/Item_Declaration_Registry.h"

int32_t Game_Set_Association_Categories::Count() const { return Associate_Category_Registry::Names().Count(); }

int32_t Game_Set_Association_Categories::Reason_Id(const int32_t category) const {
  return Associate_Category_Registry::Get_Reason_Id(category);
}

std::string Game_Set_Association_Categories::Name(const int32_t category) const {
  const Name_Registry &names = Associate_Category_Registry::Names();
  // Get is reached for 0 to Count() - 1; another number yields an empty name. With 3 categories, 2
  // is the last that is looked up.
  return category >= 0 && category < names.Count() ? names.Get(category) : std::string();
}

bool Game_Set_Association_Categories::Is_Server_Only(const int32_t category) const {
  return Associate_Category_Registry::Get_Visibility(category) == Item_Declaration_Registry::SERVER_ONLY;
}
