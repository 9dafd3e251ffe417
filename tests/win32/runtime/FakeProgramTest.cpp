// The runtime linked into the test with a program made here: the form's object model, event
// dispatch and the run-time error path, against a window that records what it was told.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "FakeProgram.h"
#include "FormSession.h"
#include "ReportWatcher.h"
#include "TestHooks.h"

// Found by argument-dependent lookup: the recorded call is a plain struct of the global scope.
bool operator==(const FormsTestCall& a, const FormsTestCall& b) {
  return a.kind == b.kind && a.controlId == b.controlId && a.value == b.value;
}
void PrintTo(const FormsTestCall& call, std::ostream* out) {
  *out << "{kind " << int{call.kind} << ", id " << int{call.controlId} << ", " << call.value << "}";
}

namespace forms::win32::testing {
namespace {

using ::testing::HasSubstr;

// The sign bit makes this a failure: the handler tests only the sign of a result, so positive
// codes pass.
constexpr std::int32_t kFailure = static_cast<std::int32_t>(0x80004005);

// A real top-level window, so that reports have an owner, and the pictures' visibility.
class FakeWindow final : public FormWindow {
 public:
  FakeWindow()
      : window_(CreateWindowExW(0, L"STATIC", L"fake form", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {
    // Ids 3 to 9 are Image1 to Image7, and Image1 alone starts visible. The test of unbound slots
    // relies on that starting state.
    for (std::uint8_t id = 3; id <= 9; ++id)
      visible_[id] = id == 3;
  }
  ~FakeWindow() override { DestroyWindow(window_); }
  HWND Handle() const override { return window_; }
  void Show() override { ShowWindow(window_, SW_SHOW); }
  void SetPictureVisible(std::uint8_t controlId, bool visible) override {
    visible_[controlId] = visible;
  }
  bool PictureVisible(std::uint8_t controlId) const override { return visible_.at(controlId); }
  bool HandleNavigation(MSG&) override { return false; }

 private:
  HWND window_;
  std::map<std::uint8_t, bool> visible_;
};

// The calls of one run for `index`; a failure in block `failing` ends the blocks there, the
// clean-up block releasing its picture.
std::vector<FormsTestCall> ExpectedRun(std::int16_t index, int failing = 0) {
  // Each block gives three calls, so a full run is 7 * 3 + 1 = 22, and a failure in block 2 leaves
  // 2 * 3 + 1 = 7. Block 0 does not exist, so the default ends nothing early.
  std::vector<FormsTestCall> calls;
  for (int block = 1; block <= 7; ++block) {
    auto id = static_cast<std::uint8_t>(block + 2);
    calls.push_back({kFormsTestAccess, id, 0});
    calls.push_back(
        {kFormsTestVisible, id, static_cast<std::int16_t>(index == block - 1 ? -1 : 0)});
    calls.push_back({kFormsTestRelease, id, 0});
    if (block == failing) break;
  }
  calls.push_back({kFormsTestFormRelease, 0, 0});
  return calls;
}

class FakeProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = FormSession::Create(program_.binding, program_.tree,
                                    [this](const stream::FormTree&, FormEvents&) {
                                      auto window = std::make_unique<FakeWindow>();
                                      // The window's ownership goes to the caller; the fixture
                                      // keeps a plain pointer to it, to be used only while
                                      // session_ lives.
                                      window_ = window.get();
                                      return window;
                                    });
    ASSERT_EQ(made.index(), 0u) << std::get<1>(made);
    session_ = std::move(std::get<0>(made));
    // Recording starts only after creation, so whatever creating the session calls does not appear
    // in a test's first run.
    hooks_->startRecording();
  }
  void TearDown() override { hooks_->failVisible(0, 0); }

  std::vector<FormsTestCall> TakeCalls() {
    std::vector<FormsTestCall> calls(256);
    calls.resize(hooks_->takeCalls(calls.data(), static_cast<unsigned>(calls.size())));
    return calls;
  }
  std::vector<int> Visible() {
    std::vector<int> visible;
    for (std::uint8_t id = 3; id <= 9; ++id)
      visible.push_back(window_->PictureVisible(id));
    return visible;
  }
  // Only picture `n` (1 to 7) visible, or none for 0.
  static std::vector<int> Only(int n) {
    std::vector<int> visible(7, 0);
    if (n >= 1 && n <= 7) visible[n - 1] = 1;
    return visible;
  }
  void ExpectNoReferenceHeld() {
    // With no call in progress each object has a count of 1. A higher count would mean a leaked
    // reference, a lower one a release too many.
    EXPECT_EQ(session_->Form().References(), 1u) << "form";
    for (std::uint8_t id = 1; id <= 9; ++id) {
      EXPECT_EQ(session_->Form().Control(id)->References(), 1u) << "control id " << int{id};
    }
  }
  std::optional<std::int32_t> Click(std::int16_t index) {
    return session_->RaiseEvent(kOptionArrayPosition, FormSession::kClickEvent, &index);
  }
  std::byte* Instance() { return reinterpret_cast<std::byte*>(session_->Form().Face()); }

  const FormsTestTable* hooks_ = FormsTestHooks();
  FakeProgram program_;
  FakeWindow* window_ = nullptr;
  // Declared after program_, so it is destroyed first, while the event tables its sinks point to
  // are still there.
  std::unique_ptr<FormSession> session_;
};

TEST_F(FakeProgramTest, EachOptionShowsOnlyItsPictureAssigningImage1ToImage7InOrder) {
  for (std::int16_t index = 0; index <= 6; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(Click(index), 0);
    EXPECT_EQ(Visible(), Only(index + 1));
    EXPECT_EQ(TakeCalls(), ExpectedRun(index));
    ExpectNoReferenceHeld();
  }
}

TEST_F(FakeProgramTest, TheWindowsChoiceRaisesClickAndTheSameChoiceTwiceRepeatsTheRun) {
  for (int time = 0; time < 2; ++time) {
    // The second round starts with Image5 already shown, so it proves that a repeated choice is
    // not filtered out.
    session_->OptionChosen(4);
    EXPECT_EQ(Visible(), Only(5));
    EXPECT_EQ(TakeCalls(), ExpectedRun(4));
  }
  ExpectNoReferenceHeld();
}

TEST_F(FakeProgramTest, DirectEntryRunsWithTheFlagClearAndIndexOutsideTheArrayHidesAll) {
  struct Case {
    std::int16_t index;
    int flag;
    std::vector<int> visible;
  };
  // Blocks compare the index with 0 to 6, so -1 and 7 match none and all seven pictures are
  // hidden. The last case adds 1 to the instance address: the handler takes that low bit as its
  // flag and clears it before using the pointer.
  for (const Case& c :
       {Case{-1, 0, Only(0)}, Case{7, 0, Only(0)}, Case{2, 0, Only(3)}, Case{6, 1, Only(7)}}) {
    SCOPED_TRACE(c.index);
    std::int16_t index = c.index;
    EXPECT_EQ(FakeProgram::CallDirect(Instance() + c.flag, &index), 0);
    EXPECT_EQ(index, c.index) << "the handler never writes Index";
    EXPECT_EQ(Visible(), c.visible);
    EXPECT_EQ(TakeCalls(), ExpectedRun(c.index));
  }
  ExpectNoReferenceHeld();
}

TEST_F(FakeProgramTest, FailureInBlockNLeavesThroughCleanUpAndExitAndIsReported) {
  for (int failing = 1; failing <= 7; ++failing) {
    SCOPED_TRACE(failing);
    ASSERT_EQ(Click(3), 0);  // Image4 visible before the failing run
    TakeCalls();
    // The armed failure is used up by one run: the Click(3) that opens the next round must succeed
    // without its being cleared.
    hooks_->failVisible(static_cast<unsigned>(failing), kFailure);
    ReportWatcher watcher(window_->Handle());
    EXPECT_EQ(Click(0), kFailure);
    std::string report = watcher.Text();
    EXPECT_THAT(report, HasSubstr("Visible"));
    EXPECT_THAT(report, HasSubstr("Image" + std::to_string(failing) + " "));
    EXPECT_THAT(report, HasSubstr("0x80004005"));
    EXPECT_EQ(TakeCalls(), ExpectedRun(0, failing));
    // Pictures before the failing block were assigned and the rest keep their state from Click(3).
    // For block 3, Image1 is shown, Image2 is hidden and Image4 is still visible; for block 5,
    // Image4 has been hidden and only Image1 remains.
    std::vector<int> visible = Only(4);
    for (int n = 1; n < failing; ++n)
      visible[n - 1] = n == 1;
    EXPECT_EQ(Visible(), visible);
    ExpectNoReferenceHeld();
  }
  EXPECT_EQ(Click(5), 0) << "the form stays usable";
  EXPECT_EQ(Visible(), Only(6));
}

TEST_F(FakeProgramTest, UnboundSlotsRunNoCodeOfTheProgram) {
  const auto& controls = program_.binding.controls;
  for (std::size_t position = 0; position < controls.size(); ++position) {
    for (std::size_t event = 0; event < controls[position].handlerSlots.size(); ++event) {
      // The single bound slot is left out; the remaining 153 must run nothing.
      if (position == kOptionArrayPosition && event == FormSession::kClickEvent) continue;
      std::int16_t index = 0;
      EXPECT_EQ(session_->RaiseEvent(position, event, &index), std::nullopt)
          << position << ", " << event;
    }
  }
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(Visible(), Only(1));
}

TEST_F(FakeProgramTest, EventSinksHoldTheirTablesInterfacePartAndCountOnTheForm) {
  for (std::size_t i = 0; i < program_.eventTables.size(); ++i) {
    std::uint32_t word;
    // The sink's word points at word 3 of its table, where the interface functions begin, so
    // QueryInterface is the first member found through it.
    std::memcpy(&word, Instance() + 52 + 4 * i, 4);
    EXPECT_EQ(word, reinterpret_cast<std::uintptr_t>(program_.eventTables[i].data() + 3)) << i;
  }
  void* sink = Instance() + kOptionArraySink;
  // The form's count goes to 2, then to 3 with the successful query, stays there on the refused
  // one, and the two releases bring it back to 1.
  EXPECT_EQ(EVENT_SINK_AddRef(sink), 2u);
  void* queried = nullptr;
  const GUID unknown = IID_IUnknown;
  EXPECT_EQ(EVENT_SINK_QueryInterface(sink, &unknown, &queried), S_OK);
  EXPECT_EQ(queried, sink);
  const GUID other = IID_IDispatch;
  EXPECT_EQ(EVENT_SINK_QueryInterface(sink, &other, &queried), E_NOINTERFACE);
  EXPECT_EQ(queried, nullptr);
  EXPECT_EQ(EVENT_SINK_Release(sink), 2u);
  EXPECT_EQ(EVENT_SINK_Release(sink), 1u);
}

// The accessors follow the control ids; each gives a counted reference.
TEST_F(FakeProgramTest, AccessorsFollowControlIdsAndCount) {
  auto form = session_->Form().Face();
  // The first word of the object points to its member table. The accessor macro gives a byte
  // offset, so dividing by 4 turns it into an index of 4-byte pointers.
  auto members = *reinterpret_cast<abi::AccessorMember* const*>(form);
  const char* names[] = {"Option1", "Frame1", "Image1", "Image2", "Image3",
                         "Image4",  "Image5", "Image6", "Image7"};
  for (std::uint8_t id = 1; id <= 9; ++id) {
    abi::Unknown* control = members[FORMS_FORM_ACCESSOR(id) / 4](form);
    ASSERT_NE(session_->Form().FindControl(control), nullptr);
    EXPECT_EQ(session_->Form().FindControl(control)->Name(), names[id - 1]);
    // One reference is the resting count and the other came from the accessor; RefRelease gives
    // that one back and empties the variable.
    EXPECT_EQ(session_->Form().Control(id)->References(), 2u);
    RefRelease(&control);
    EXPECT_EQ(control, nullptr);
  }
  ExpectNoReferenceHeld();
}

TEST_F(FakeProgramTest, ReferenceStoreReleasesWhatTheVariableHeldAndReleaseAcceptsEmpty) {
  auto form = session_->Form().Face();
  auto members = *reinterpret_cast<abi::AccessorMember* const*>(form);
  abi::Unknown* variable = nullptr;
  RefRelease(&variable);
  abi::Unknown* image1 = members[FORMS_FORM_ACCESSOR(3) / 4](form);
  // RefStore takes over the accessor's reference without adding one, which is why Image2 stands at
  // 2 below and not 3. Storing Image2 releases Image1, whose count returns to 1.
  EXPECT_EQ(RefStore(&variable, image1), image1);
  abi::Unknown* image2 = members[FORMS_FORM_ACCESSOR(4) / 4](form);
  EXPECT_EQ(RefStore(&variable, image2), image2);
  EXPECT_EQ(session_->Form().Control(3)->References(), 1u);
  EXPECT_EQ(session_->Form().Control(4)->References(), 2u);
  RefRelease(&variable);
  EXPECT_EQ(variable, nullptr);
  ExpectNoReferenceHeld();
}

TEST_F(FakeProgramTest, VisibleAssignmentReadsTheLow16BitsOfItsStackWord) {
  abi::Unknown* picture = session_->Form().Control(4)->Face();
  auto members = *reinterpret_cast<abi::VisibleAssignment* const*>(picture);
  struct Case {
    std::uint32_t word;
    bool visible;
  };
  // Only the low half counts: 1 there is as true as 0xFFFF, while 0xFFFF0000 hides the picture
  // although the whole word is not zero.
  for (Case c : {Case{0xFFFF, true}, Case{0xFFFFFFFF, true}, Case{1, true}, Case{0, false},
                 Case{0xFFFF0000, false}}) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(
        members[FORMS_PICTURE_VISIBLE_ASSIGNMENT / 4](picture, static_cast<std::int32_t>(c.word)),
        0);
    EXPECT_EQ(window_->PictureVisible(4), c.visible);
  }
}

TEST_F(FakeProgramTest, CallResultCheckPassesCodesThatAreNotFailures) {
  // Neither code is negative, so the check hands it back unchanged; the null arguments show that
  // this path needs no object or interface id.
  EXPECT_EQ(CallResultCheck(0, nullptr, nullptr, 140), 0);
  EXPECT_EQ(CallResultCheck(1, nullptr, nullptr, 140), 1);
}

}  // namespace
}  // namespace forms::win32::testing
