/*
 * Registers one command per watched event on a control; when the control raises the event, the
 * command calls On, which logs the id and returns the test's answer.
 */
#pragma once

#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CPwWidget;

// Listens to the scroll, selection and slider events of one control and
// keeps them in order; each event answers what the test sets (0 unless).
class Event_Recorder {
 public:
  // The control gets plain pointers and the recorder keeps ownership, so it must outlive any event
  // the control raises.
  explicit Event_Recorder(CPwCommandHandler &control) {
    for (const int32_t id : {PW_EVENT_SCROLL_BACK, PW_EVENT_SCROLL_FORWARD, PW_EVENT_SELECTION_CHANGED,
                             PW_EVENT_SLIDER_CHANGED, PW_EVENT_SLIDER_UP, PW_EVENT_SLIDER_DOWN}) {
      commands.push_back(std::make_unique<TPwCommand<Event_Recorder>>(this, Member(id), this));
      control.AddCommand(id, commands.back().get());
    }
  }

  size_t Count(const int32_t id) const {
    size_t n = 0;
    for (const int32_t e : events) {
      n += e == id ? 1 : 0;
    }
    return n;
  }

  std::vector<int32_t> events;
  std::map<int32_t, int32_t> answers;

 private:
  // On receives only the widget, so the id is fixed as a template argument. An id without a case
  // here would be logged as PW_EVENT_SLIDER_DOWN.
  static TPwCommand<Event_Recorder>::Member Member(const int32_t id) {
    switch (id) {
      case PW_EVENT_SCROLL_BACK: return &Event_Recorder::On<PW_EVENT_SCROLL_BACK>;
      case PW_EVENT_SCROLL_FORWARD: return &Event_Recorder::On<PW_EVENT_SCROLL_FORWARD>;
      case PW_EVENT_SELECTION_CHANGED: return &Event_Recorder::On<PW_EVENT_SELECTION_CHANGED>;
      case PW_EVENT_SLIDER_CHANGED: return &Event_Recorder::On<PW_EVENT_SLIDER_CHANGED>;
      case PW_EVENT_SLIDER_UP: return &Event_Recorder::On<PW_EVENT_SLIDER_UP>;
      default: return &Event_Recorder::On<PW_EVENT_SLIDER_DOWN>;
    }
  }
  template <int32_t ID>
  int32_t On(CPwWidget *) {
    events.push_back(ID);
    // Indexing the map adds a missing id with the value 0.
    return answers[ID];
  }

  std::vector<std::unique_ptr<TPwCommand<Event_Recorder>>> commands;
};
