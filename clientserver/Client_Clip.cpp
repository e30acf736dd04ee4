#include "clientserver/Client.h"

#include "clientserver/Clip_Presenter.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "core/Diagnostic_Trace.h"

// The game stands still while a clip plays: the server locks its clock for
// the clip and every client with it, until this client unlocks it again.
void Client::Open_Clip_Viewer(const int32_t id) {
  if (clipPresenter == nullptr) {
    Diagnostic_Trace("Clip %d cannot be shown: this client shows no clips\n", id);
    return;
  }
  if (clipPresenter->Is_Open()) {
    return;
  }
  if (!clipPresenter->Open(id)) {
    Diagnostic_Trace("Clip %d is not in the game set; not shown\n", id);
    return;
  }
  Send_Code(MESSAGE_LOCK_CLOCK);
  Disable_Game_Interface(false);
  clipId = id;
  clipPlaying = true;
}

void Client::Update_Clip() {
  if (!clipPlaying || clipPresenter == nullptr || !clipPresenter->Is_Open() || clipPresenter->Update()) {
    return;
  }
  Send_Code(MESSAGE_UNLOCK_CLOCK);
  Network_Packet finished(8);
  const uint8_t type = MESSAGE_CLIP_FINISHED;
  finished.Write_Bytes(&type, 1);
  finished.Write_Int32(clipId);
  Queue_Message(Local_Player_Or_Active_Id(), finished);
  clipPlaying = false;
}

// The server has run the clip's closing actions: the game comes back.
void Client::Close_Clip_Viewer() {
  if (clipPresenter == nullptr || !clipPresenter->Is_Open()) {
    return;
  }
  clipPresenter->Close();
  Show_Game_Interface_Layers();
  Enable_Game_Interface(false);
  clipPlaying = false;
  clipId = -1;
}
