/*
 * Maps each result code to a fixed English phrase through one switch. The phrases are string
 * literals, so the pointer stays valid for the whole run and must not be freed.
 */
#include "platform/Net_Result_Text.h"

namespace platform {

const char *Net_Result_Text(const Net_Result result) {
  // There is no default case, which lets a compiler warn when a new Net_Result value has no phrase
  // here.
  switch (result) {
    case Net_Result::Ok: return "no error";
    case Net_Result::Host_Rejected: return "the host refused to admit this player";
    case Net_Result::Session_Full: return "the game is full";
    case Net_Result::Wrong_Application: return "the host runs another program";
    case Net_Result::Connection_Failed: return "the host could not be reached";
    case Net_Result::Timed_Out: return "no answer came in time";
    case Net_Result::Connection_Closed: return "the other side closed the connection";
    case Net_Result::Connection_Lost: return "the connection broke";
    case Net_Result::Protocol_Error: return "the other side does not speak this game's protocol";
    case Net_Result::Record_Too_Large: return "a message was larger than the game allows";
    case Net_Result::Closed_Locally: return "this side closed the session";
    case Net_Result::Not_Connected: return "there is no connection";
    case Net_Result::Unknown_Player: return "no such player is in the session";
    case Net_Result::Busy: return "a game is already hosted or joined";
    case Net_Result::Bind_Failed:
      return "the port cannot be opened: another program, most likely another game, holds it";
    case Net_Result::Invalid_Argument: return "the request was malformed";
  }
  // Reached only by a value outside the listed ones, such as a number cast to Net_Result, so the
  // caller still gets text and not null.
  return "an unknown network error";
}

}  // namespace platform
