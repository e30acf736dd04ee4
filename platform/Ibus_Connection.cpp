#include "platform/Ibus_Connection.h"

#include <ibus.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace platform {

namespace {

std::u32string To_Utf32(const gchar *utf8) {
  std::u32string out;
  if (utf8 == nullptr) {
    return out;
  }
  glong length = 0;
  gunichar *const converted = g_utf8_to_ucs4(utf8, -1, nullptr, &length, nullptr);
  if (converted == nullptr) {
    return out;
  }
  out.assign(reinterpret_cast<const char32_t *>(converted), static_cast<size_t>(length));
  g_free(converted);
  return out;
}

uint64_t Now_Ms() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// What has come from the daemon, noted by GDBus's own thread as it reads
// each message, before the main loop runs it: a flood the passes take a
// part at a time may hold an answer that has come already.
struct Arrivals {
  std::mutex mutex;
  // The D-Bus serials of the calls whose replies are watched, and those
  // whose replies (answers or errors) have come.
  std::unordered_set<uint32_t> watched;
  std::unordered_set<uint32_t> arrived;
  std::atomic<uint64_t> lastMs{0};
};

GDBusMessage *Note_Arrival(GDBusConnection *, GDBusMessage *message, const gboolean incoming, gpointer data) {
  if (incoming == FALSE) {
    return message;
  }
  Arrivals &arrivals = **static_cast<std::shared_ptr<Arrivals> *>(data);
  arrivals.lastMs = Now_Ms();
  const GDBusMessageType type = g_dbus_message_get_message_type(message);
  if (type == G_DBUS_MESSAGE_TYPE_METHOD_RETURN || type == G_DBUS_MESSAGE_TYPE_ERROR) {
    const uint32_t serial = g_dbus_message_get_reply_serial(message);
    const std::lock_guard<std::mutex> lock(arrivals.mutex);
    if (arrivals.watched.erase(serial) != 0) {
      arrivals.arrived.insert(serial);
    }
  }
  return message;
}

void Free_Arrivals(gpointer data) { delete static_cast<std::shared_ptr<Arrivals> *>(data); }

Ibus_Event Event_Of(const Ibus_Event::Kind kind) {
  Ibus_Event event;
  event.kind = kind;
  return event;
}

std::u32string Text_Of(IBusText *text) {
  return text != nullptr ? To_Utf32(ibus_text_get_text(text)) : std::u32string();
}

// The bus of the daemon the environment names, made on a thread of its own:
// making it waits on the daemon without a limit, and a daemon that accepts
// and never answers (hung, or stopped) holds only that thread. The bus is
// taken whenever it comes; one that comes after the program has gone is
// let go by the thread.
struct Bus_Handoff {
  std::mutex mutex;
  std::condition_variable made;
  IBusBus *bus = nullptr;
  bool finished = false;
  bool abandoned = false;
};

std::shared_ptr<Bus_Handoff> Start_Bus() {
  const auto handoff = std::make_shared<Bus_Handoff>();
  std::thread([handoff] {
    IBusBus *const bus = ibus_bus_new();
    const std::lock_guard<std::mutex> lock(handoff->mutex);
    if (handoff->abandoned) {
      g_object_unref(bus);
      return;
    }
    handoff->bus = bus;
    handoff->finished = true;
    handoff->made.notify_one();
  }).detach();
  return handoff;
}

// The bus once made, waiting at most the time given; null meanwhile.
IBusBus *Bus_Within(Bus_Handoff &handoff, const int32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(handoff.mutex);
  handoff.made.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return handoff.finished; });
  IBusBus *const bus = handoff.bus;
  handoff.bus = nullptr;
  return bus;
}

// Far more candidates than any input method offers: a larger table is cut
// here, and the cut is named.
constexpr guint MAX_CANDIDATES = 100000;
// Likewise the decorated parts of one composition, and the labels of a page.
constexpr guint MAX_STYLES = 1024;
constexpr guint MAX_LABELS = 100;

}  // namespace

// The libibus objects, shared with the callbacks that may outlive the
// connection (they hold it weakly).
struct Ibus_Connection::Glib_State : std::enable_shared_from_this<Glib_State> {
  IBusBus *bus = nullptr;
  std::shared_ptr<Bus_Handoff> handoff;
  IBusInputContext *context = nullptr;
  GCancellable *cancellable = nullptr;
  std::deque<Ibus_Event> arrived;
  bool creating = false;
  // Connect waits for the context: one made meanwhile needs no Ready event.
  bool awaited = false;
  // When the bus, then a context, was first asked for (0: not waiting).
  uint64_t awaitedSinceMs = 0;
  // The connection whose arrivals are noted, and its filter.
  std::shared_ptr<Arrivals> arrivals = std::make_shared<Arrivals>();
  GDBusConnection *noted = nullptr;
  guint filter = 0;
  // The D-Bus serial of each key asked about (by the caller's serial), and
  // of the last ping.
  std::map<uint64_t, uint32_t> keyCalls;
  uint32_t pingSerial = 0;

  ~Glib_State() {
    if (handoff != nullptr) {
      const std::lock_guard<std::mutex> lock(handoff->mutex);
      handoff->abandoned = true;
      if (handoff->bus != nullptr) {
        g_object_unref(handoff->bus);
        handoff->bus = nullptr;
      }
    }
    if (cancellable != nullptr) {
      g_cancellable_cancel(cancellable);
      g_object_unref(cancellable);
    }
    Drop_Context();
    Note_Connection(nullptr);
    if (bus != nullptr) {
      g_signal_handlers_disconnect_by_data(bus, this);
      g_object_unref(bus);
    }
  }

  bool Waiting_Now() const { return (bus == nullptr && handoff != nullptr) || creating; }

  void Begin_Wait() {
    if (awaitedSinceMs == 0) {
      awaitedSinceMs = std::max<uint64_t>(Now_Ms(), 1);
    }
  }

  // Notes what comes over the connection given (the bus's current one,
  // which a daemon that comes back replaces).
  void Note_Connection(GDBusConnection *const connection) {
    if (connection == noted) {
      return;
    }
    if (noted != nullptr) {
      g_dbus_connection_remove_filter(noted, filter);
      g_object_unref(noted);
    }
    noted = connection;
    if (noted != nullptr) {
      g_object_ref(noted);
      filter = g_dbus_connection_add_filter(noted, Note_Arrival, new std::shared_ptr<Arrivals>(arrivals), Free_Arrivals);
    }
  }

  void Watch(const uint32_t serial) {
    const std::lock_guard<std::mutex> lock(arrivals->mutex);
    arrivals->watched.insert(serial);
  }

  void Forget(const uint32_t serial) {
    const std::lock_guard<std::mutex> lock(arrivals->mutex);
    arrivals->watched.erase(serial);
    arrivals->arrived.erase(serial);
  }

  bool Arrived(const uint32_t serial) const {
    const std::lock_guard<std::mutex> lock(arrivals->mutex);
    return arrivals->arrived.count(serial) != 0;
  }

  void Forget_Calls() {
    for (const auto &[serial, call] : keyCalls) {
      Forget(call);
    }
    keyCalls.clear();
    Forget(pingSerial);
    pingSerial = 0;
  }

  void Drop_Context() {
    if (context != nullptr) {
      g_signal_handlers_disconnect_by_data(context, this);
      g_object_unref(context);
      context = nullptr;
    }
  }

  // Takes the bus once its thread has made it.
  void Adopt(IBusBus *const made) {
    bus = made;
    handoff.reset();
    cancellable = g_cancellable_new();
    g_signal_connect(bus, "disconnected", G_CALLBACK(On_Disconnected), this);
    g_signal_connect(bus, "connected", G_CALLBACK(On_Connected), this);
  }

  void Adopt_If_Made() {
    if (bus == nullptr && handoff != nullptr) {
      if (IBusBus *const made = Bus_Within(*handoff, 0)) {
        Adopt(made);
        Create_Context(CREATE_MS);
      }
    }
  }

  // What a context made without anyone waiting may take.
  static constexpr int32_t CREATE_MS = 5000;

  void Create_Context(const int32_t timeoutMs);

  // What the input method last sent, shown or not. Updates between two
  // other events are told once, as they stand at the second (or at the end
  // of the pass): a flood of them costs the game one composition and one
  // table a pass.
  Ibus_Event preedit;
  bool preeditVisible = false;
  bool preeditChanged = false;
  Ibus_Event table = Event_Of(Ibus_Event::Kind::Table);
  bool tableVisible = false;
  bool tableChanged = false;

  void Push(Ibus_Event event) {
    Flush();
    arrived.push_back(std::move(event));
  }

  void Flush() {
    if (preeditChanged) {
      preeditChanged = false;
      arrived.push_back(preeditVisible ? preedit : Ibus_Event{});
    }
    if (tableChanged) {
      tableChanged = false;
      arrived.push_back(tableVisible ? table : Event_Of(Ibus_Event::Kind::Hide_Table));
    }
  }

  static void On_Commit(IBusInputContext *, IBusText *text, gpointer data) {
    Ibus_Event event;
    event.kind = Ibus_Event::Kind::Commit;
    event.text = Text_Of(text);
    static_cast<Glib_State *>(data)->Push(std::move(event));
  }

  static std::vector<Ibus_Style> Styles_Of(IBusText *text) {
    std::vector<Ibus_Style> styles;
    IBusAttrList *const attributes = text != nullptr ? ibus_text_get_attributes(text) : nullptr;
    if (attributes == nullptr) {
      return styles;
    }
    for (guint i = 0; IBusAttribute *const attribute = ibus_attr_list_get(attributes, i); ++i) {
      if (i == MAX_STYLES) {
        g_warning("input method: more than %u decorated parts of the composition, the first %u shown", MAX_STYLES,
                  MAX_STYLES);
        break;
      }
      const guint kind = ibus_attribute_get_attr_type(attribute);
      if (kind < IBUS_ATTR_TYPE_UNDERLINE || kind > IBUS_ATTR_TYPE_BACKGROUND) {
        continue;
      }
      Ibus_Style style;
      style.kind = static_cast<Ibus_Style::Kind>(kind);
      style.value = ibus_attribute_get_value(attribute);
      style.start = ibus_attribute_get_start_index(attribute);
      style.end = ibus_attribute_get_end_index(attribute);
      styles.push_back(style);
    }
    return styles;
  }

  static void On_Preedit(IBusInputContext *, IBusText *text, guint cursor, gboolean visible, guint mode,
                         gpointer data) {
    auto *const self = static_cast<Glib_State *>(data);
    self->preedit.text = Text_Of(text);
    self->preedit.cursor = cursor;
    self->preedit.styles = Styles_Of(text);
    self->preedit.commitOnFocusOut = mode == IBUS_ENGINE_PREEDIT_COMMIT;
    self->preeditVisible = visible != FALSE;
    self->preeditChanged = true;
  }

  static void On_Show_Preedit(IBusInputContext *, gpointer data) {
    auto *const self = static_cast<Glib_State *>(data);
    self->preeditVisible = true;
    self->preeditChanged = true;
  }

  static void On_Hide_Preedit(IBusInputContext *, gpointer data) {
    auto *const self = static_cast<Glib_State *>(data);
    self->preeditVisible = false;
    self->preeditChanged = true;
  }

  static void On_Table(IBusInputContext *, IBusLookupTable *lookup, gboolean visible, gpointer data) {
    auto *const self = static_cast<Glib_State *>(data);
    Ibus_Event &event = self->table;
    event.candidates.clear();
    event.labels.clear();
    event.cursor = 0;
    event.pageSize = 0;
    if (lookup != nullptr) {
      guint count = ibus_lookup_table_get_number_of_candidates(lookup);
      if (count > MAX_CANDIDATES) {
        g_warning("input method: %u candidates, the first %u shown", count, MAX_CANDIDATES);
        count = MAX_CANDIDATES;
      }
      event.candidates.reserve(count);
      for (guint i = 0; i < count; ++i) {
        event.candidates.push_back(Text_Of(ibus_lookup_table_get_candidate(lookup, i)));
      }
      event.cursor = ibus_lookup_table_get_cursor_pos(lookup);
      event.pageSize = ibus_lookup_table_get_page_size(lookup);
      // A label names the key that chooses the candidate at its place on
      // the page; there are none past the page.
      for (guint i = 0; i < std::min(event.pageSize, MAX_LABELS); ++i) {
        IBusText *const label = ibus_lookup_table_get_label(lookup, i);
        if (label == nullptr) {
          break;
        }
        event.labels.push_back(Text_Of(label));
      }
    }
    self->tableVisible = visible != FALSE;
    self->tableChanged = true;
  }

  static void On_Show_Table(IBusInputContext *, gpointer data) {
    auto *const self = static_cast<Glib_State *>(data);
    self->tableVisible = true;
    self->tableChanged = true;
  }

  static void On_Hide_Table(IBusInputContext *, gpointer data) {
    auto *const self = static_cast<Glib_State *>(data);
    self->tableVisible = false;
    self->tableChanged = true;
  }

  static void On_Forward_Key(IBusInputContext *, guint keyval, guint, guint state, gpointer data) {
    if ((state & IBUS_RELEASE_MASK) != 0) {
      return;
    }
    Ibus_Event event;
    event.kind = Ibus_Event::Kind::Forward_Key;
    event.keysym = keyval;
    static_cast<Glib_State *>(data)->Push(std::move(event));
  }

  // The daemon went: its context with it. The bus waits for it to come
  // back.
  static void On_Disconnected(IBusBus *, gpointer data) {
    auto *const self = static_cast<Glib_State *>(data);
    if (self->context != nullptr) {
      self->Forget_Calls();
      self->Drop_Context();
      self->Push(Event_Of(Ibus_Event::Kind::Lost));
    }
  }

  static void On_Connected(IBusBus *, gpointer data) {
    static_cast<Glib_State *>(data)->Create_Context(CREATE_MS);
  }

  // Async answers carry a weak hold on the state, freed with the answer.
  using Hold = std::weak_ptr<Glib_State>;

  static void On_Created(GObject *source, GAsyncResult *result, gpointer data) {
    Hold *const hold = static_cast<Hold *>(data);
    IBusInputContext *const context =
        ibus_bus_create_input_context_async_finish(IBUS_BUS(source), result, nullptr);
    if (const std::shared_ptr<Glib_State> self = hold->lock()) {
      self->creating = false;
      self->awaitedSinceMs = 0;
      if (context != nullptr && self->context == nullptr) {
        self->context = context;
        self->Attach();
        if (!self->awaited) {
          self->Push(Event_Of(Ibus_Event::Kind::Ready));
        }
      } else if (context != nullptr) {
        g_object_unref(context);
      }
    } else if (context != nullptr) {
      g_object_unref(context);
    }
    delete hold;
  }

  struct Key_Call {
    Hold hold;
    uint64_t serial;
  };

  static void On_Key_Answer(GObject *source, GAsyncResult *result, gpointer data) {
    Key_Call *const call = static_cast<Key_Call *>(data);
    GError *error = nullptr;
    const gboolean handled =
        ibus_input_context_process_key_event_async_finish(IBUS_INPUT_CONTEXT(source), result, &error);
    // A call given up here (cancelled) is no answer: the keys it held are
    // already handed on. Any other error is the daemon's answer that its
    // engine did not take the key (it waits 15 s for one, or the engine
    // failed): the key is the game's, as native programs take it.
    const bool cancelled = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (error != nullptr && !cancelled) {
      std::fprintf(stderr, "input method: the daemon answered a key with an error; the key is the game's\n");
    }
    if (error != nullptr) {
      g_error_free(error);
    }
    const std::shared_ptr<Glib_State> self = call->hold.lock();
    if (self != nullptr) {
      if (const auto found = self->keyCalls.find(call->serial); found != self->keyCalls.end()) {
        self->Forget(found->second);
        self->keyCalls.erase(found);
      }
    }
    if (self != nullptr && !cancelled) {
      Ibus_Event event;
      event.kind = Ibus_Event::Kind::Key_Answer;
      event.serial = call->serial;
      event.handled = handled != FALSE;
      self->Push(std::move(event));
    }
    delete call;
  }

  static void On_Engine(GObject *source, GAsyncResult *result, gpointer data) {
    Hold *const hold = static_cast<Hold *>(data);
    IBusEngineDesc *const engine =
        ibus_input_context_get_engine_async_finish(IBUS_INPUT_CONTEXT(source), result, nullptr);
    if (const std::shared_ptr<Glib_State> self = hold->lock()) {
      Ibus_Event event;
      event.kind = Ibus_Event::Kind::Language;
      if (engine != nullptr) {
        event.text = To_Utf32(ibus_engine_desc_get_language(engine));
      }
      self->Push(std::move(event));
    }
    delete hold;
  }

  void Attach() {
    // The game draws the composition and the candidates itself.
    ibus_input_context_set_capabilities(context, IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_LOOKUP_TABLE | IBUS_CAP_FOCUS);
    // The game keeps or drops a composition itself when the focus leaves,
    // as the input method says of it; else the service would commit it
    // later, into whichever box then holds the focus.
    ibus_input_context_set_client_commit_preedit(context, TRUE);
    g_signal_connect(context, "commit-text", G_CALLBACK(On_Commit), this);
    g_signal_connect(context, "update-preedit-text-with-mode", G_CALLBACK(On_Preedit), this);
    g_signal_connect(context, "show-preedit-text", G_CALLBACK(On_Show_Preedit), this);
    g_signal_connect(context, "hide-preedit-text", G_CALLBACK(On_Hide_Preedit), this);
    g_signal_connect(context, "update-lookup-table", G_CALLBACK(On_Table), this);
    g_signal_connect(context, "show-lookup-table", G_CALLBACK(On_Show_Table), this);
    g_signal_connect(context, "hide-lookup-table", G_CALLBACK(On_Hide_Table), this);
    g_signal_connect(context, "forward-key-event", G_CALLBACK(On_Forward_Key), this);
  }
};

void Ibus_Connection::Glib_State::Create_Context(const int32_t timeoutMs) {
  if (bus == nullptr || context != nullptr || creating || !ibus_bus_is_connected(bus)) {
    if (!Waiting_Now()) {
      awaitedSinceMs = 0;
    }
    return;
  }
  Note_Connection(ibus_bus_get_connection(bus));
  Begin_Wait();
  creating = true;
  ibus_bus_create_input_context_async(bus, "Quellvane", timeoutMs, cancellable, On_Created, new Hold(weak_from_this()));
}

Ibus_Connection::Ibus_Connection() : state(std::make_shared<Glib_State>()) {}

Ibus_Connection::~Ibus_Connection() = default;

bool Ibus_Connection::Connect(const int32_t timeoutMs) {
  // Bounded waits, one for the bus and one for the context: the program
  // cannot choose its text source before the answers. Later answers are
  // taken when they come.
  if (state->bus == nullptr) {
    ibus_init();
    if (state->handoff == nullptr) {
      state->Begin_Wait();
      state->handoff = Start_Bus();
    }
    IBusBus *const made = Bus_Within(*state->handoff, timeoutMs);
    if (made == nullptr) {
      g_warning("input method: the daemon did not answer within %d ms; typing goes on without it until it does",
                timeoutMs);
      return false;
    }
    state->Adopt(made);
  }
  if (state->context != nullptr) {
    return true;
  }
  state->Create_Context(timeoutMs);
  state->awaited = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (state->creating && std::chrono::steady_clock::now() < deadline) {
    if (g_main_context_iteration(nullptr, FALSE) == FALSE) {
      g_usleep(1000);
    }
  }
  state->awaited = false;
  if (state->creating) {
    g_warning("input method: no input context within %d ms; typing goes on without it until it comes", timeoutMs);
  }
  return Is_Connected();
}

bool Ibus_Connection::Is_Connected() const { return state->context != nullptr; }

void Ibus_Connection::Retry(const int32_t timeoutMs) {
  state->Adopt_If_Made();
  state->Create_Context(timeoutMs);
}

void Ibus_Connection::Give_Up() {
  if (state->context == nullptr) {
    return;
  }
  // The calls under way end unanswered; new ones get a cancellable of their own.
  g_cancellable_cancel(state->cancellable);
  g_object_unref(state->cancellable);
  state->cancellable = g_cancellable_new();
  state->Forget_Calls();
  state->Drop_Context();
  state->Push(Event_Of(Ibus_Event::Kind::Lost));
}

void Ibus_Connection::Focus_In() {
  if (Is_Connected()) {
    ibus_input_context_focus_in(state->context);
  }
}

void Ibus_Connection::Focus_Out() {
  if (Is_Connected()) {
    ibus_input_context_focus_out(state->context);
  }
}

void Ibus_Connection::Reset() {
  if (Is_Connected()) {
    ibus_input_context_reset(state->context);
  }
}

void Ibus_Connection::Set_Cursor(const int32_t x, const int32_t y, const int32_t width, const int32_t height) {
  if (Is_Connected()) {
    ibus_input_context_set_cursor_location(state->context, x, y, width, height);
  }
}

void Ibus_Connection::Process_Key(const uint64_t serial, const uint32_t keysym, const uint32_t keycode,
                                  const uint32_t keyState) {
  if (!Is_Connected()) {
    return;
  }
  // No time limit of the call's own: the answer may stand behind a flood
  // the daemon is still sending, and the daemon answers for an engine that
  // does not within its own limit. The caller's clock runs only while the
  // daemon is silent.
  ibus_input_context_process_key_event_async(state->context, keysym, keycode, keyState, G_MAXINT,
                                             state->cancellable, Glib_State::On_Key_Answer,
                                             new Glib_State::Key_Call{state, serial});
  if (serial != 0 && state->noted != nullptr) {
    // The call went out on this thread just now.
    const uint32_t call = g_dbus_connection_get_last_serial(state->noted);
    state->Watch(call);
    state->keyCalls[serial] = call;
  }
}

bool Ibus_Connection::Answer_Arrived(const uint64_t serial) const {
  const auto found = state->keyCalls.find(serial);
  return found != state->keyCalls.end() && state->Arrived(found->second);
}

namespace {

void On_Pinged(GObject *source, GAsyncResult *result, gpointer) {
  if (GVariant *const reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr)) {
    g_variant_unref(reply);
  }
}

}  // namespace

void Ibus_Connection::Ping() {
  if (!Is_Connected() || state->noted == nullptr) {
    return;
  }
  state->Forget(state->pingSerial);
  // The daemon is the bus: it answers a peer's ping itself, in turn with
  // everything else it sends.
  g_dbus_connection_call(state->noted, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer",
                         "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, state->cancellable, On_Pinged,
                         nullptr);
  state->pingSerial = g_dbus_connection_get_last_serial(state->noted);
  state->Watch(state->pingSerial);
}

bool Ibus_Connection::Ping_Answered() const { return state->pingSerial != 0 && state->Arrived(state->pingSerial); }

bool Ibus_Connection::Silent_For(const uint64_t ms) const {
  if (state->noted == nullptr) {
    return true;
  }
  if (Now_Ms() - state->arrivals->lastMs < ms) {
    return false;
  }
  GIOStream *const stream = g_dbus_connection_get_stream(state->noted);
  if (G_IS_SOCKET_CONNECTION(stream)) {
    GSocket *const socket = g_socket_connection_get_socket(G_SOCKET_CONNECTION(stream));
    return g_socket_get_available_bytes(socket) <= 0;
  }
  return true;
}

int64_t Ibus_Connection::Awaited_For_Ms() const {
  if (state->context != nullptr || !state->Waiting_Now() || state->awaitedSinceMs == 0) {
    return -1;
  }
  return static_cast<int64_t>(Now_Ms() - state->awaitedSinceMs);
}

void Ibus_Connection::Ask_Language(const int32_t timeoutMs) {
  if (Is_Connected()) {
    ibus_input_context_get_engine_async(state->context, timeoutMs, state->cancellable, Glib_State::On_Engine,
                                        new Glib_State::Hold(state));
  }
}

void Ibus_Connection::Pump() {
  state->Adopt_If_Made();
  if (state->bus != nullptr) {
    // Bounded: a flood of messages is taken over the next passes.
    for (int32_t i = 0; i < 256 && g_main_context_iteration(nullptr, FALSE) != FALSE; ++i) {
    }
  }
  state->Flush();
  while (!state->arrived.empty()) {
    events.push_back(std::move(state->arrived.front()));
    state->arrived.pop_front();
  }
}

}  // namespace platform
