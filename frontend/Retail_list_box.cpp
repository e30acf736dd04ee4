/*
 * Widens the scroll bar after the base class has created the list.
 */
#include "frontend/Retail_list_box.h"

void Retail_list_box::OnCreate() {
  CPwListBox::OnCreate();
  SetScrollBarWidth(SCROLL_BAR_WIDTH);
}
