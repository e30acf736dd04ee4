/*
 * Plays a server and a client against each other in one process and prints how far the client's
 * clock trails the server's. The arguments become Loop_Settings, from which one Loop_Simulation is
 * built; it is stepped a frame at a time until it reports itself finished. The reading taken after
 * each step feeds both the running table, one line a second, and the lag summary printed at the
 * end. A wrong command line ends with status 2 before anything is simulated.
 */
#include "clientserver/Loop_Simulation.h"
#include "tools/qvtool/Qvtool_Command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char *LOOP_USAGE = "loop --seconds N [--speed 0.5|1|2] [--pause-at T] [--objects K] [--frame-ms F]";

// The whole text has to be consumed, so "1.5x" is refused. Empty text needs its own test, because
// strtod then stops at the start, which is also the end. A "nan" parses here, but fails each range
// comparison in the caller.
bool Loop_Parse_Number(const std::string &text, double &value) {
  char *end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size();
}

// Arguments are read in pairs of name and number, and the number is parsed before the name is
// looked at. A setting given twice keeps its last value.
bool Loop_Parse_Arguments(const std::vector<std::string> &arguments, Loop_Settings &settings) {
  bool haveSeconds = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &name = arguments[i];
    double value = 0.0;
    if (i + 1 >= arguments.size() || !Loop_Parse_Number(arguments[i + 1], value)) {
      std::fprintf(stderr, "qvtool loop: %s needs a number\n", name.c_str());
      return false;
    }
    ++i;
    if (name == "--seconds" && value > 0.0 && value <= 86400.0) {
      settings.seconds = value;
      haveSeconds = true;
    } else if (name == "--speed" && (value == 0.5 || value == 1.0 || value == 2.0)) {
      // 0.5, 1 and 2 are exact in binary, so comparing with == is reliable and the narrowing to
      // float loses nothing.
      settings.speed = static_cast<float>(value);
    } else if (name == "--pause-at" && value >= 0.0) {
      settings.pauseAt = value;
    } else if (name == "--objects" && value >= 0.0 && value <= 100000.0 && value == static_cast<int32_t>(value)) {
      // The range tests stand before the cast in the condition, so the cast cannot overflow.
      // Comparing with the truncated value then refuses fractions: 2.5 becomes 2 and differs.
      settings.objects = static_cast<int32_t>(value);
    } else if (name == "--frame-ms" && value >= Loop_Settings::SHORTEST_FRAME_MS &&
               value <= Loop_Settings::LONGEST_FRAME_MS && value == static_cast<uint32_t>(value)) {
      settings.frameMilliseconds = static_cast<uint32_t>(value);
    } else {
      std::fprintf(stderr, "qvtool loop: %s %s is not a valid setting\n", name.c_str(), arguments[i].c_str());
      return false;
    }
  }
  // The other failures have already printed their own message; only a missing --seconds gets this
  // far without one.
  if (!haveSeconds) {
    std::fprintf(stderr, "usage: qvtool %s\n", LOOP_USAGE);
  }
  return haveSeconds;
}

void Print_Header(const Loop_Settings &settings) {
  std::printf("A server and a client in one process, %u ms per application frame, %g simulated seconds, "
              "%d test objects, speed %g",
              settings.frameMilliseconds, settings.seconds, settings.objects, settings.speed);
  if (settings.pauseAt >= 0.0) {
    std::printf(", pause asked at %g s", settings.pauseAt);
  }
  // The column widths match those in Print_Reading and have to change together with them.
  std::printf("\n%7s %9s %9s %7s %9s %6s %6s %7s %8s %8s  %s\n", "real s", "server s", "client s", "lag ms",
              "target s", "ticks", "sent", "played", "updates", "answers", "state");
}

void Print_Reading(const Loop_Reading &r) {
  // Widened and signed before subtracting, so that a client ahead of the server shows as a
  // negative lag instead of wrapping round.
  const int64_t lag = int64_t{r.serverMilliseconds} - int64_t{r.clientMilliseconds};
  // The server pauses first; until the client's clock has stopped as well, the state is "pausing".
  const char *state = r.serverPaused ? (r.clientRunning ? "pausing" : "paused") : "running";
  std::printf("%7.2f %9.3f %9.3f %7lld %9.3f %6d %6d %7d %8d %8d  %s\n", r.realMilliseconds * 0.001,
              r.serverMilliseconds * 0.001, r.clientMilliseconds * 0.001, static_cast<long long>(lag),
              r.chaseTarget * 0.001, r.ticks, r.framesSent, r.framesPlayed, r.updatesPlayed, r.repliesReceived,
              state);
}

// Lag of the client clock behind the server clock over the frames in which
// both clocks ran, after the first second.
struct Lag_Summary {
  int64_t total = 0;
  // The extremes start at the wrong ends, so the first lag added replaces both.
  int64_t least = INT64_MAX;
  int64_t most = INT64_MIN;
  int32_t frames = 0;

  void Add(const Loop_Reading &r) {
    if (r.realMilliseconds <= 1000 || r.serverPaused || !r.clientRunning) {
      return;
    }
    const int64_t lag = int64_t{r.serverMilliseconds} - int64_t{r.clientMilliseconds};
    total += lag;
    least = std::min(least, lag);
    most = std::max(most, lag);
    ++frames;
  }
};

int Run_Loop(const std::vector<std::string> &arguments) {
  Loop_Settings settings;
  if (!Loop_Parse_Arguments(arguments, settings)) {
    return 2;
  }
  Print_Header(settings);
  Loop_Simulation simulation(settings);
  Lag_Summary lag;
  // The mark moves on by a fixed 1000, not from the frame that passed it, so lines do not drift:
  // with readings at multiples of 64 ms they come at 1024, 2048 and 3008.
  uint32_t nextPrint = 1000;
  Loop_Reading reading = simulation.Read();
  while (!simulation.Finished()) {
    simulation.Step();
    reading = simulation.Read();
    lag.Add(reading);
    if (reading.realMilliseconds >= nextPrint) {
      Print_Reading(reading);
      nextPrint += 1000;
    }
  }
  const double gameSeconds = reading.serverMilliseconds * 0.001;
  // A tick falls due 0.2 s after the last one and runs in the first frame
  // past that, so the frame length rounds the interval up.
  std::printf("%d ticks in %.3f game seconds: %.2f per game second (one per 0.2 s, in the first frame after)\n",
              reading.ticks, gameSeconds, gameSeconds > 0.0 ? reading.ticks / gameSeconds : 0.0);
  // Without a counted frame the average would divide by zero and the extremes would still hold
  // their starting values. That happens in a run of a second or less.
  if (lag.frames > 0) {
    std::printf("client clock behind the server clock while both ran: %.0f ms on average, %lld to %lld ms\n",
                static_cast<double>(lag.total) / lag.frames, static_cast<long long>(lag.least),
                static_cast<long long>(lag.most));
  }
  std::printf("frames sent %d, played %d; state updates played %d, answered %d\n", reading.framesSent,
              reading.framesPlayed, reading.updatesPlayed, reading.repliesReceived);
  return 0;
}

const Qvtool_Command_Registration loopRegistration("loop", LOOP_USAGE, Run_Loop);

}  // namespace
