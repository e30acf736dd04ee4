#include "frontend/Language_Strings.h"

CStringTable &Language_Strings() {
  static CStringTable strings;
  return strings;
}
