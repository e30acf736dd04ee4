/*
 * Plays through the protocol between a target and its referencers. A Holder records itself at a
 * Target with a reason, line and file; when the target is destroyed it calls
 * Release_Safe_Reference for each record, and the holder is expected to call
 * Release_Back_Reference in return. Answer selects how a Holder behaves, so a test can provoke one
 * kind of misconduct at a time. The fixture diverts diagnostic text into traces, where it is
 * compared word for word.
 */
#include "core/Diagnostic_Trace.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Safe_Reference_Target.h"
#include "core/Safe_Reference_Violation_Box.h"
#include "core/Safe_Referencer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace safe_reference_target_test {

namespace {

// The expected texts below spell this name out, so the two must change together.
const char *const FILE_NAME = "holder.cpp";

// Registered before REASON_B and so given the lower id, which the test of the asking order depends
// on.
const int32_t REASON_A = Safe_Reference_Reason_Table::Register("Test Reason A");
const int32_t REASON_B = Safe_Reference_Reason_Table::Register("Test Reason B");

// What a holder says and what it does vary independently, because the target compares the answer
// with its own record count.
enum class Answer {
  Release,           // lets go as the protocol asks
  Claim_Only,        // says yes but keeps its record
  Refuse,            // says no and keeps its record
  Release_But_Deny,  // lets go but says no
  Unknown,           // falls back to the violation report
};

class Holder : public Safe_Referencer {
 public:
  // The call log is optional and not owned; when given, it must outlive the holder.
  Holder(const char *name, const Answer answer, std::vector<std::string> *calls = nullptr)
      : name(name), answer(answer), calls(calls) {}

  void Take(Safe_Reference_Target &target, const int32_t reason, const int32_t line) {
    target.Add_Back_Reference(this, reason, line, FILE_NAME);
    ++held;
  }

  // Runs inside the target's destructor. Letting go means calling back with the same reason, which
  // removes one record; returning true alone removes nothing. Unknown ends in the violation
  // report, whose result is false.
  bool Release_Safe_Reference(Safe_Reference_Target *target, const int32_t reason) override {
    if (calls != nullptr) {
      calls->push_back(std::string(name) + ":" + Safe_Reference_Reason_Table::Get_Name(reason));
    }
    switch (answer) {
      case Answer::Release:
        --held;
        return target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
      case Answer::Claim_Only:
        return true;
      case Answer::Refuse:
        return false;
      case Answer::Release_But_Deny:
        target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
        return false;
      case Answer::Unknown:
        break;
    }
    return Report_Unknown_Safe_Reference(reason);
  }

  // Raised by Take and lowered only by the Release answer. Release_But_Deny and direct calls to
  // Release_Back_Reference leave it as it is.
  int32_t held = 0;

 private:
  const char *name;
  Answer answer;
  std::vector<std::string> *calls;
};

class Target : public Safe_Reference_Target {
 public:
  int32_t emptied = 0;

 protected:
  // A counter rather than a flag, so a repeated notification shows up.
  void On_No_Back_References() override { ++emptied; }
};

class Safe_Reference : public testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this fixture, so TearDown must put the previous one back before traces is
    // destroyed.
    previousSink = Set_Diagnostic_Sink([this](const std::string &text) { traces.push_back(text); });
  }
  void TearDown() override { Set_Diagnostic_Sink(previousSink); }

  std::vector<std::string> traces;

 private:
  Diagnostic_Sink previousSink;
};

// Expected when the holder returns true but the record is still there. The line is the one given
// to Take, not that of the release.
std::string Said_Released(const int32_t line) {
  return "Destructing Safe_Reference_Target - Safe Referencer said it released its Reference to us, but the "
         "reference count did not change.\nYou MUST call Release_Back_Reference() from your overload of "
         "Release_Safe_Reference() (in your derived Safe_Referencer class).\nReference originally made from "
         "'holder.cpp', line " +
         std::to_string(line) + "\n";
}

// Expected when the holder returns false although its record is gone.
std::string Fibbing(const int32_t line) {
  return "Destructing Safe_Reference_Target - Safe Referencer said it DID NOT release its Reference to us, but "
         "the reference count did change!\nStop fibbing!\nReference originally made from 'holder.cpp', line " +
         std::to_string(line) + "\n";
}

// Expected after a false answer, even if the record was in fact released.
std::string Failed(const int32_t line) {
  return "Destructing Safe_Reference_Target - Safe Referencer failed to release its Reference to us.\nYou MUST "
         "release Safe References when requested to do so! *Crash immanent*\nReference originally made from "
         "'holder.cpp', line " +
         std::to_string(line) + "\n";
}

// Expected only in builds without NDEBUG.
std::string Refusal_Assertion(const char *reason, const int32_t line) {
  return std::string("Assertion failed: a Safe_Referencer refused to release its reference to a destructing "
                     "Safe_Reference_Target (reason '") +
         reason + "', reference made from 'holder.cpp', line " + std::to_string(line) + ").\n";
}

const std::string NOT_ALL_DISMANTLED =
    "Destructing Safe_Reference_Target - Not all references were dismantled!! Further operation "
    "unpredicatable!\n";

}  // namespace

TEST_F(Safe_Reference, DyingTargetAsksEveryRecordInReasonOrder) {
  delete new Target;  // never referenced: nothing to say

  std::vector<std::string> calls;
  Holder a("a", Answer::Release, &calls);
  Holder b("b", Answer::Release, &calls);
  std::unique_ptr<Target> target = std::make_unique<Target>();
  // Taken in the order B, A, A, unspecified, but asked by ascending reason id: unspecified (0),
  // then A twice, then B. Two records with the same holder and reason lead to two calls.
  a.Take(*target, REASON_B, 10);
  b.Take(*target, REASON_A, 11);
  b.Take(*target, REASON_A, 12);
  a.Take(*target, Safe_Reference_Reason_Table::UNSPECIFIED, 13);
  EXPECT_EQ(target->Count_Back_References(REASON_A), 2);
  EXPECT_EQ(target->Registration_Count(), 4);

  // The holders are still alive here, as they must be: the destructor calls into them.
  target.reset();
  const std::vector<std::string> expected = {"a:Unspecified", "b:Test Reason A", "b:Test Reason A",
                                             "a:Test Reason B"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(a.held, 0);
  EXPECT_EQ(b.held, 0);
  // The streamed message is evaluated only if the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(traces.empty()) << traces.front();
}

TEST_F(Safe_Reference, HoldersThatDoNotLetGoAreReported) {
  const char *const reasonName = Safe_Reference_Reason_Table::Get_Name(REASON_A);
  const bool debug =
#ifndef NDEBUG
      true;
#else
      false;
#endif
  const std::string assertion = debug ? Refusal_Assertion(reasonName, 7) : std::string();
  // A true answer with the record left behind is not counted as a refusal, while both false
  // answers are. The final text about references not dismantled appears only where a record
  // remains.
  const struct {
    Answer answer;
    std::vector<std::string> expected;
    int32_t refusals;
  } cases[] = {
      {Answer::Claim_Only, {Said_Released(7), NOT_ALL_DISMANTLED}, 0},
      {Answer::Refuse, {Failed(7), assertion, NOT_ALL_DISMANTLED}, 1},
      // It did let go, so nothing is left behind afterwards.
      {Answer::Release_But_Deny, {Fibbing(7), Failed(7), assertion}, 1},
  };
  for (const auto &c : cases) {
    traces.clear();
    // The counter is static and carries over from case to case, so only its increase is compared.
    const int32_t refusedBefore = Safe_Reference_Target::Refused_Release_Count();
    Holder holder("h", c.answer);
    Target *const target = new Target;
    holder.Take(*target, REASON_A, 7);
    delete target;

    std::vector<std::string> expected;
    // Drops the empty placeholder that stands for the assertion when NDEBUG is defined.
    for (const std::string &text : c.expected) {
      if (!text.empty()) {
        expected.push_back(text);
      }
    }
    EXPECT_EQ(traces, expected) << static_cast<int>(c.answer);
    EXPECT_EQ(Safe_Reference_Target::Refused_Release_Count() - refusedBefore, debug ? c.refusals : 0);
  }
}

TEST_F(Safe_Reference, FailedReleasesChangeNothing) {
  Holder listed("listed", Answer::Release);
  Holder stranger("stranger", Answer::Release);
  Target target;
  listed.Take(target, REASON_A, 20);

  // The trace tells an unknown reason from a known reason held by someone else. The id 9999 works
  // as an unregistered one as long as the table holds no more than 9999 names.
  const struct {
    Holder *holder;
    int32_t reason;
    std::string trace;
  } cases[] = {
      {&listed, REASON_B,
       "Safe Reference Release unsuccessful - Reason not found ('Test Reason B').\n    Caller : 'caller.cpp', "
       "line 5\n"},
      {&listed, 9999,
       "Safe Reference Release unsuccessful - Reason not found ('Reason Not Registered').\n    Caller : "
       "'caller.cpp', line 5\n"},
      {&stranger, REASON_A,
       "Safe Reference Release unsuccessful - Reason found ('Test Reason A'), but referencer wasn't.\n    "
       "Caller : 'caller.cpp', line 5\n"},
  };
  for (const auto &c : cases) {
    traces.clear();
    EXPECT_FALSE(target.Release_Back_Reference(c.holder, c.reason, 5, "caller.cpp"));
    EXPECT_EQ(traces, std::vector<std::string>{c.trace});
    EXPECT_EQ(target.Count_Back_References(REASON_A), 1);
    EXPECT_EQ(target.Registration_Count(), 1);
    EXPECT_EQ(target.emptied, 0);
  }
  // The record survived the failed attempts, and removing it here lets the target die with nothing
  // to ask for.
  EXPECT_TRUE(target.Release_Back_Reference(&listed, REASON_A, 6, "caller.cpp"));
}

TEST_F(Safe_Reference, LastReleaseTellsTheTargetOnce) {
  Holder a("a", Answer::Release);
  Holder b("b", Answer::Release);
  Target target;
  a.Take(target, REASON_A, 1);
  a.Take(target, REASON_A, 2);
  b.Take(target, REASON_B, 3);

  // One call removes one record, so two identical registrations need two releases.
  EXPECT_TRUE(target.Release_Back_Reference(&a, REASON_A, 4, FILE_NAME));
  EXPECT_TRUE(target.Release_Back_Reference(&a, REASON_A, 5, FILE_NAME));
  EXPECT_EQ(target.Count_Back_References(REASON_A), 0);
  // Reason A has no records left, but B still has one: the notification waits until the target is
  // empty across its reasons.
  EXPECT_EQ(target.emptied, 0);
  EXPECT_TRUE(target.Release_Back_Reference(&b, REASON_B, 6, FILE_NAME));
  EXPECT_EQ(target.emptied, 1);
  EXPECT_EQ(target.Registration_Count(), 0);
  // Releasing from an empty target fails and must not notify a second time.
  EXPECT_FALSE(target.Release_Back_Reference(&b, REASON_B, 7, FILE_NAME));
  EXPECT_EQ(target.emptied, 1);
  // Taken and let go again: the target is told again.
  b.Take(target, REASON_B, 8);
  EXPECT_EQ(target.Find_Back_References(REASON_B)->size(), 1u);
  EXPECT_TRUE(target.Release_Back_Reference(&b, REASON_B, 9, FILE_NAME));
  // A reason without records gives null rather than an empty list, so callers must test the
  // pointer before using it.
  EXPECT_EQ(target.Find_Back_References(REASON_B), nullptr);
  EXPECT_EQ(target.emptied, 2);
}

// A reason's list stays where it is while other reasons come and go, and
// each release finds its own reason's records whichever was asked last.
TEST_F(Safe_Reference, ReasonsTakenInTurnKeepTheirOwnRecords) {
  Holder a("a", Answer::Release);
  Holder b("b", Answer::Release);
  Target target;
  a.Take(target, REASON_A, 1);
  // Kept to compare addresses: adding and removing records of another reason must not move this
  // list.
  const std::vector<Back_Reference> *const listA = target.Find_Back_References(REASON_A);
  // Each round takes A from 1 to 2 records and back to 1, and B from 0 to 1 and back to 0, so
  // every round starts from the same state.
  for (int32_t round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    b.Take(target, REASON_B, 2);
    a.Take(target, REASON_A, 3);
    EXPECT_EQ(target.Find_Back_References(REASON_A), listA);
    // B has a record at this point, but it belongs to b. The attempt must not fall back on a's
    // records under A, the reason looked up just before.
    EXPECT_FALSE(target.Release_Back_Reference(&a, REASON_B, 4, FILE_NAME));
    EXPECT_TRUE(target.Release_Back_Reference(&b, REASON_B, 5, FILE_NAME));
    EXPECT_EQ(target.Count_Back_References(REASON_B), 0);
    EXPECT_EQ(target.Count_Back_References(REASON_A), 2);
    EXPECT_TRUE(target.Release_Back_Reference(&a, REASON_A, 6, FILE_NAME));
    EXPECT_EQ(target.Count_Back_References(REASON_A), 1);
  }
  EXPECT_EQ(target.Registration_Count(), 1);
  EXPECT_EQ(target.emptied, 0);
  EXPECT_TRUE(target.Release_Back_Reference(&a, REASON_A, 7, FILE_NAME));
  EXPECT_EQ(target.emptied, 1);
}

TEST_F(Safe_Reference, UnregisteredReasonIsReportedYetReleasable) {
  Holder holder("h", Answer::Release);
  Target target;
  // The odd id is reported but the record is still made under it, so a release with the same id
  // finds it.
  holder.Take(target, -3, 30);
  EXPECT_EQ(traces, std::vector<std::string>{"Safe Reference added under an unregistered reason (-3).\n    "
                                             "Caller : 'holder.cpp', line 30\n"});
  EXPECT_TRUE(target.Release_Back_Reference(&holder, -3, 31, FILE_NAME));
  EXPECT_EQ(target.emptied, 1);
}

TEST_F(Safe_Reference, UnknownReferenceShowsTheViolationBox) {
  // Lets the box run without a display; its text is then read from stderr.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const int32_t reason = Safe_Reference_Reason_Table::Register("Test Reason Unknown");
  Holder holder("h", Answer::Unknown);
  Target *const target = new Target;
  holder.Take(*target, reason, 40);

  testing::internal::CaptureStderr();
  delete target;
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(shown,
            "[Safe Reference Violation] Safe Referencer did not release Safe Reference when requested to do so.\n"
            "Reason for reference - 'Test Reason Unknown'\n"
            "You MUST overload Release_Safe_Reference() and release Safe References when requested to do so!\n"
            "Assert follows - check call stack. More information may follow (if Safe Reference Target is "
            "destructing)!\n\n");
  // Guards front() and back(). Only the first and last traces are compared, since an assertion
  // text may stand between them.
  ASSERT_FALSE(traces.empty());
  EXPECT_EQ(traces.front(), Failed(40));
  EXPECT_EQ(traces.back(), NOT_ALL_DISMANTLED);
}

namespace {

// Kept at namespace scope because the box is installed as a plain function, which cannot capture
// anything from the test.
std::wstring boxTitle;
std::wstring boxText;

void Capture_Box(const std::wstring &title, const std::wstring &text) {
  boxTitle = title;
  boxText = text;
}

}  // namespace

TEST_F(Safe_Reference, ViolationTextIsCutAndGoesThroughTheInstalledBox) {
  // Longer than the text limit, so the cut falls inside the name and the 1023 characters kept end
  // in "rrr".
  const int32_t reason = Safe_Reference_Reason_Table::Register(std::string(2000, 'r'));
  const Safe_Reference_Violation_Box previous = Set_Safe_Reference_Violation_Box(Capture_Box);
  Holder holder("h", Answer::Unknown);
  Target target;
  // Called directly, with no record taken and no target dying, so only the report itself is
  // exercised.
  EXPECT_FALSE(holder.Release_Safe_Reference(&target, reason));
  // Puts the earlier box back and, through the return value, shows that Capture_Box was the one
  // installed.
  EXPECT_EQ(Set_Safe_Reference_Violation_Box(previous), &Capture_Box);

  EXPECT_EQ(boxTitle, L"Safe Reference Violation");
  EXPECT_EQ(boxText.size(), 1023u);
  EXPECT_EQ(boxText.substr(boxText.size() - 3), L"rrr");
  EXPECT_EQ(target.Registration_Count(), 0);
}

}  // namespace safe_reference_target_test
