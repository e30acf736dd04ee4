#include "gameset/Game_Set_Association_Categories.h"

#include "gameset/Associate_Category_Registry.h"

int32_t Game_Set_Association_Categories::Count() const { return Associate_Category_Registry::Names().Count(); }

int32_t Game_Set_Association_Categories::Reason_Id(const int32_t category) const {
  return Associate_Category_Registry::Get_Reason_Id(category);
}
