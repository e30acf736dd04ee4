/*
 * Records each box before showing it, so the list is the same whether or not boxes are displayed.
 */
#include "terrain/Map_Box_Log.h"

#include "platform/Message_Box.h"

void Map_Box_Log::Show(const std::string &title, const std::string &text) {
  boxes.push_back({title, text});
  if (show) {
    platform::Show_Message_Box(title, text, platform::Message_Box_Buttons::Ok);
  }
}
