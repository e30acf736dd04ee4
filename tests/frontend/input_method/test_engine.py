#!/usr/bin/python3
# An input method for the tests: letters compose, and a table of
# candidates made from them is offered (or none, or an empty one, or a
# thousand, or ones the game's font lacks, or one longer than any box, as
# the first argument says). The number keys 1 to 9 and 0 choose on the page;
# Space commits the candidate under the cursor (the composition when there
# is no table), Return the composition as typed; Page_Up and Page_Down page,
# Up and Down move the cursor.
# In "kill" mode the key Y ends the daemon without an answer; in "stall"
# mode Backspace outside a composition is answered a second late.
# Other modes: "vietnamese" (an engine of that language), "hidden" (the
# composition and table are sent hidden and shown a moment later),
# "styled" (the composition's last letters on a background), "labels" (the
# page labelled a to e, whose keys choose), "twelve" (a page of twelve),
# "huge" (a page of 2^31-1 over three candidates), "million" (a composition
# of a million letters more), "breaks" (candidates holding line breaks),
# "flood" (20,000 updates before the first letter's table, answering the
# keys between them), "busy" (like "stall", but answering after the daemon
# has stopped waiting), "unanswered" (Backspace outside a composition is
# passed back and starts a chatter of updates, 200 every 10 ms until the
# focus leaves; ibus_session.sh drops the daemon's answers to Backspace),
# "seventeen"
# (pages of 17 labelled a to q, whose keys choose, over 40 candidates),
# "japanese" (an engine of that language without labels, whose digits
# choose; the key L composes forty letters l at once).
import os
import signal
import sys
import time

import gi

gi.require_version("IBus", "1.0")
from gi.repository import GLib, GObject, IBus  # noqa: E402

MODE = sys.argv[1]
READY_FILE = sys.argv[2]
LANGUAGE = {"vietnamese": "vi", "japanese": "ja"}.get(MODE, "zh_CN")
PAGE_SIZE = {"twelve": 12, "huge": 2 ** 31 - 1, "seventeen": 17}.get(MODE, 5)
# Longer than the daemon waits for an engine's answer (4 s in the tests'
# sessions).
BUSY_SECONDS = 8
# Far longer than a test runs.
CHATTER_SECONDS = 300
LABELS = {"labels": "abcde", "seventeen": "abcdefghijklmnopq"}.get(MODE, "")


def candidates_for(composed):
    base = composed[:1].upper() + composed[1:]
    if MODE in ("page", "kill", "stall", "hidden", "labels", "flood", "japanese"):
        return [base + ending for ending in ("a", "o", "e", "u", "i")]
    if MODE == "vietnamese":
        return [base + "\u1ec7t", base + "\u1ebft", base + "t"]
    if MODE == "seventeen":
        return ["%s%d" % (base, n) for n in range(40)]
    if MODE == "twelve":
        return ["%s%d" % (base, n) for n in range(12)]
    if MODE == "huge":
        return [base + ending for ending in ("a", "o", "e")]
    if MODE == "million":
        return [base]
    if MODE == "breaks":
        return [base + "\nx", base + "\u2028y"]
    if MODE == "empty":
        return []
    if MODE == "many":
        return ["%s%d" % (base, n) for n in range(1000)]
    if MODE == "glyphs":
        return ["\u4f60\u597d", "\u5c3c", "\U0001F600" + base]
    if MODE == "long":
        return [base + "o" * 300, base + "x"]
    return None


class TestEngine(IBus.Engine):
    __gtype_name__ = "QuellvaneTestEngine"

    def __init__(self, **kwargs):
        super().__init__(**kwargs)
        self.composed = ""
        self.focused = False
        # A new table holds at most 16 a page; a larger page is set after.
        self.table = IBus.LookupTable.new(min(PAGE_SIZE, 16), 0, True, True)
        self.table.set_page_size(PAGE_SIZE)
        for place, label in enumerate(LABELS):
            self.table.set_label(place, IBus.Text.new_from_string(label))

    def preedit(self):
        shown = self.composed + ("m" * 1000000 if MODE == "million" else "")
        text = IBus.Text.new_from_string(shown)
        if MODE == "styled" and len(shown) > 1:
            text.append_attribute(IBus.AttrType.UNDERLINE, IBus.AttrUnderline.SINGLE, 0, len(shown))
            text.append_attribute(IBus.AttrType.BACKGROUND, 0x3050A0, 1, len(shown))
        return text

    def show(self):
        visible = MODE != "hidden"
        self.update_preedit_text(self.preedit(), len(self.composed), visible and len(self.composed) > 0)
        offered = candidates_for(self.composed) if self.composed else None
        if offered is None:
            self.hide_lookup_table()
            return
        self.table.clear()
        for text in offered:
            self.table.append_candidate(IBus.Text.new_from_string(text))
        self.update_lookup_table(self.table, visible)
        if not visible:
            GLib.timeout_add(150, self.show_hidden)

    def show_hidden(self):
        if self.composed:
            self.show_preedit_text()
            self.show_lookup_table()
        return False

    def flood(self, start=0):
        # A part at a time: the keys that come meanwhile are answered at
        # once, their answers standing behind what was sent before them.
        for n in range(start, min(start + 500, 20000)):
            self.update_preedit_text(IBus.Text.new_from_string("flood%d" % n), 0, True)
            self.table.clear()
            self.table.append_candidate(IBus.Text.new_from_string("Flood%d" % n))
            self.update_lookup_table(self.table, True)
        if start + 500 < 20000:
            GLib.idle_add(self.flood, start + 500)
        else:
            self.show()
        return False

    def chatter(self, until):
        if not self.focused:
            return False
        for n in range(200):
            self.update_preedit_text(IBus.Text.new_from_string(""), 0, False)
        return time.monotonic() < until

    def do_focus_in(self):
        self.focused = True

    def do_focus_out(self):
        self.focused = False

    def busy(self):
        # Talking all the while, past the time the daemon waits for an answer.
        start = time.monotonic()
        while time.monotonic() - start < BUSY_SECONDS:
            self.update_preedit_text(IBus.Text.new_from_string(""), 0, False)
            time.sleep(0.1)

    def commit(self, text):
        self.composed = ""
        self.hide_lookup_table()
        self.update_preedit_text(IBus.Text.new_from_string(""), 0, False)
        self.commit_text(IBus.Text.new_from_string(text))

    def has_table(self):
        return self.composed and self.table.get_number_of_candidates() > 0 and \
            candidates_for(self.composed)

    def do_process_key_event(self, keyval, keycode, state):
        if state & IBus.ModifierType.RELEASE_MASK:
            return False
        if MODE == "kill" and keyval in (IBus.KEY_y, IBus.KEY_Y):
            os.kill(int(os.environ["QV_IBUS_DAEMON_PID"]), signal.SIGKILL)
            return True
        if LABELS and self.has_table() and chr(keyval).lower() in LABELS:
            place = LABELS.index(chr(keyval).lower())
            start = self.table.get_cursor_pos() - self.table.get_cursor_in_page()
            if start + place < self.table.get_number_of_candidates():
                self.commit(self.table.get_candidate(start + place).get_text())
            return True
        if IBus.KEY_a <= keyval <= IBus.KEY_z or IBus.KEY_A <= keyval <= IBus.KEY_Z:
            self.composed += "l" * 40 if MODE == "japanese" and keyval in (IBus.KEY_l, IBus.KEY_L) \
                else chr(keyval).lower()
            if MODE == "flood" and len(self.composed) == 1:
                # Answered at once; the flood follows.
                GLib.idle_add(self.flood)
            else:
                self.show()
            return True
        if not self.composed:
            if MODE == "unanswered" and keyval == IBus.KEY_BackSpace:
                GLib.timeout_add(10, self.chatter, time.monotonic() + CHATTER_SECONDS)
                return False
            if MODE == "busy" and keyval == IBus.KEY_BackSpace:
                # Claims the key after the daemon has stopped waiting for it.
                self.busy()
                return True
            if MODE == "stall" and keyval == IBus.KEY_BackSpace:
                # Answers long after the game stopped waiting, claiming the key.
                time.sleep(1)
                return True
            return False
        if IBus.KEY_0 <= keyval <= IBus.KEY_9 and self.has_table() and not LABELS:
            place = (keyval - IBus.KEY_1) % 10
            start = self.table.get_cursor_pos() - self.table.get_cursor_in_page()
            if start + place < self.table.get_number_of_candidates():
                self.commit(self.table.get_candidate(start + place).get_text())
            return True
        if keyval == IBus.KEY_space:
            chosen = self.table.get_candidate(self.table.get_cursor_pos()).get_text() \
                if self.has_table() else self.composed
            self.commit(chosen)
            return True
        if keyval == IBus.KEY_Return:
            self.commit(self.composed)
            return True
        if keyval == IBus.KEY_BackSpace:
            self.composed = self.composed[:-1]
            self.show()
            return True
        if keyval in (IBus.KEY_Down, IBus.KEY_Up) and self.has_table():
            (self.table.cursor_down if keyval == IBus.KEY_Down else self.table.cursor_up)()
            self.update_lookup_table(self.table, True)
            return True
        if keyval in (IBus.KEY_Page_Down, IBus.KEY_Page_Up) and self.has_table():
            (self.table.page_down if keyval == IBus.KEY_Page_Down else self.table.page_up)()
            self.update_lookup_table(self.table, True)
            return True
        return False


def main():
    global IBUS_BUS
    IBus.init()
    bus = IBUS_BUS = IBus.Bus()
    if MODE == "restarted" and not bus.is_connected():
        # The daemon comes back at the same address within seconds.
        waiting = GLib.MainLoop()
        bus.connect("connected", lambda *_: waiting.quit())
        GLib.timeout_add(60000, waiting.quit)
        waiting.run()
    if not bus.is_connected():
        sys.exit("test engine: no input-method daemon")
    loop = GLib.MainLoop()
    if MODE == "restart":
        # The daemon restarting ends this engine: it starts again beside it.
        bus.connect("disconnected", lambda *_: os.execv("/usr/bin/python3", ["/usr/bin/python3", sys.argv[0], "restarted",
                                                                        READY_FILE + ".again"]))
    else:
        bus.connect("disconnected", lambda *_: loop.quit())
    factory = IBus.Factory.new(bus.get_connection())
    factory.add_engine("quellvane-test", GObject.type_from_name(ENGINE_TYPES.get(MODE, "QuellvaneTestEngine")))
    component = IBus.Component.new("org.quellvane.TestEngine", "test engine", "1", "none", "tests", "",
                                   "", "")
    component.add_engine(IBus.EngineDesc.new("quellvane-test", "Quellvane test", "test engine", LANGUAGE,
                                             "none", "tests", "", "us"))
    bus.register_component(component)

    # The daemon asks this process for the engine meanwhile: only the loop
    # running can answer it.
    def made_global(source, result):
        if not bus.set_global_engine_async_finish(result):
            sys.exit("test engine: not made the global engine")
        with open(READY_FILE, "w") as ready:
            ready.write("ready\n")

    bus.set_global_engine_async("quellvane-test", 10000, None, made_global)
    loop.run()


# In "forward" mode every key is passed back but Backspace, which the engine
# takes and forwards, as Korean engines do; each caret rectangle the game
# tells is written as a line to the file $QV_CARET_LOG.
class ForwardingEngine(IBus.Engine):
    __gtype_name__ = "QuellvaneForwardingEngine"

    def do_process_key_event(self, keyval, keycode, state):
        if keyval != IBus.KEY_BackSpace:
            return False
        if not state & IBus.ModifierType.RELEASE_MASK:
            self.forward_key_event(keyval, keycode, state)
        return True

    def do_set_cursor_location(self, x, y, width, height):
        with open(os.environ["QV_CARET_LOG"], "a") as log:
            log.write("%d %d %d %d\n" % (x, y, width, height))


# The modes of the key protocol:
#   "keycodes"  types the US letter at each key's place, read from the key
#               code alone (an engine of a fixed key map, as Korean ones are);
#   "commitfirst" commits the composition before it answers Space and
#               Backspace (not taken) and before it forwards "." (taken);
#   "slow"      answers every key half a second late;
#   "stuck"     answers "x" long after the game stops waiting, then commits
#               (and makes the file "late-sent");
#   "nokey"     commits "w" with no key, once the game tells the caret after
#               a focus-in (as an engine typing from a window of its own);
#   "restart"   restarts the daemon at the key 0 and comes back with it,
#               composing "back" at the next focus-in;
#   "firstlate" composes "back" at each focus-in (ibus_session.sh holds
#               the daemon's first answers to the program).
# Each composes letters and commits them at Space and Return otherwise.
class ProtocolEngine(IBus.Engine):
    __gtype_name__ = "QuellvaneProtocolEngine"

    # Linux input codes of the letter keys, by the US letter at each place.
    PLACES = dict(zip([16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35, 36, 37, 38, 44, 45, 46, 47,
                       48, 49, 50], "qwertyuiopasdfghjklzxcvbnm"))

    def __init__(self, **kwargs):
        super().__init__(**kwargs)
        self.composed = ""
        self.caret_wanted = False

    def show(self):
        self.update_preedit_text(IBus.Text.new_from_string(self.composed), len(self.composed),
                                 len(self.composed) > 0)

    def commit_composed(self):
        composed, self.composed = self.composed, ""
        self.show()
        if composed:
            self.commit_text(IBus.Text.new_from_string(composed))

    def do_focus_in(self):
        self.caret_wanted = MODE == "nokey"
        if MODE in ("restarted", "firstlate"):
            self.composed = "back"
            self.show()

    def do_set_cursor_location(self, x, y, width, height):
        if self.caret_wanted:
            self.caret_wanted = False
            self.commit_text(IBus.Text.new_from_string("w"))

    def do_process_key_event(self, keyval, keycode, state):
        if state & IBus.ModifierType.RELEASE_MASK:
            return False
        if MODE == "slow":
            time.sleep(0.5)
        if MODE == "keycodes":
            if keycode in self.PLACES:
                self.commit_text(IBus.Text.new_from_string(self.PLACES[keycode]))
                return True
            return False
        if MODE == "stuck" and keyval == IBus.KEY_x:
            time.sleep(STUCK_SECONDS)
            self.commit_text(IBus.Text.new_from_string("LATE"))
            IBUS_BUS.get_global_engine()
            with open("late-sent", "w") as sent:
                sent.write("sent\n")
            return True
        if MODE == "restart" and keyval == IBus.KEY_0:
            GLib.idle_add(lambda: IBUS_BUS.exit(True) and False)
            return True
        if IBus.KEY_a <= keyval <= IBus.KEY_z:
            self.composed += chr(keyval)
            self.show()
            return True
        if keyval in (IBus.KEY_space, IBus.KEY_BackSpace) and MODE == "commitfirst":
            self.commit_composed()
            return False
        if keyval == IBus.KEY_period and MODE == "commitfirst":
            self.commit_composed()
            self.forward_key_event(keyval, keycode, state)
            return True
        if keyval in (IBus.KEY_space, IBus.KEY_Return) and self.composed:
            self.commit_composed()
            return True
        return False


# Longer than the game waits for a key's answer.
STUCK_SECONDS = 12
PROTOCOL_MODES = ("keycodes", "commitfirst", "slow", "stuck", "nokey", "restart", "restarted", "firstlate")
ENGINE_TYPES = {"forward": "QuellvaneForwardingEngine"}
ENGINE_TYPES.update({mode: "QuellvaneProtocolEngine" for mode in PROTOCOL_MODES})
IBUS_BUS = None

main()
