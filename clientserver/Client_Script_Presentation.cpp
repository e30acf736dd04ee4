// The Client's side of the server's scripted presentation: the text
// windows it hands to the game screen and the end of a camera flight.

#include "clientserver/Client.h"
#include "clientserver/Client_Script_Windows.h"
#include "clientserver/Client_World.h"
#include "clientserver/Network_Packet.h"

void Client::Open_Game_Text_Window(const int32_t blueprintId) {
  if (scriptWindows != nullptr) {
    scriptWindows->Open_Game_Text_Window(blueprintId);
  }
}

void Client::Close_Game_Text_Window(const int32_t blueprintId) {
  if (scriptWindows != nullptr) {
    scriptWindows->Close_Game_Text_Window(blueprintId);
  }
}

bool Client::Dismiss_Game_Text() { return scriptWindows != nullptr && scriptWindows->Dismiss_Game_Text(); }

void Client::Hide_Popup_Windows() {
  if (scriptWindows != nullptr) {
    scriptWindows->Show_Text_Windows(false);
  }
}

void Client::Show_Popup_Windows() {
  if (scriptWindows != nullptr) {
    scriptWindows->Show_Text_Windows(true);
  }
}

void Client::Camera_Path_Ended(const bool runActions) {
  const int32_t pathId = cameraPaths.Ended(runActions);
  if (pathId < 0) {
    return;
  }
  Network_Packet packet(5);
  const uint8_t type = Client_Camera_Paths::MESSAGE_PATH_FINISHED;
  packet.Write_Bytes(&type, 1);
  packet.Write_Int32(pathId);
  Queue_Message(world.Local_Player_Id(), packet);
}
