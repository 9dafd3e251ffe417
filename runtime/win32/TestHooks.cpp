#include "TestHooks.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "FormSession.h"
#include "ProgramLoader.h"

namespace forms::win32 {
namespace {

struct HookState {
  std::unique_ptr<FormSession> session;
  bool recording = false;
  std::vector<FormsTestCall> calls;
  unsigned faultCountdown = 0;
  std::int32_t faultCode = 0;
};

HookState& State() {
  static HookState state;
  return state;
}

void CopyReport(const std::string& text, char* report, unsigned size) {
  if (!report || size == 0) return;
  std::size_t length = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(report, text.data(), length);
  report[length] = '\0';
}

int Load(const void* projectHeader, char* report, unsigned reportSize) {
  State().session.reset();
  auto loaded = LoadProgram(projectHeader);
  if (auto* text = std::get_if<std::string>(&loaded)) {
    CopyReport(*text, report, reportSize);
    return 1;
  }
  State().session = std::move(std::get<0>(loaded));
  State().session->Window().Show();
  return 0;
}

void Unload() {
  State().session.reset();
}
abi::Unknown* Instance() {
  return State().session->Form().Face();
}
HWND Window() {
  return State().session->Window().Handle();
}
void ChooseOption(std::int16_t index) {
  State().session->OptionChosen(index);
}

int RaiseEvent(unsigned position, unsigned event, std::int16_t* argument, std::int32_t* result) {
  auto ran = State().session->RaiseEvent(position, event, argument);
  if (ran && result) *result = *ran;
  return ran ? 1 : 0;
}

void FailVisible(unsigned nth, std::int32_t code) {
  State().faultCountdown = nth;
  State().faultCode = code;
}

unsigned References(std::uint8_t controlId) {
  FormInstance& form = State().session->Form();
  if (controlId == 0) return form.References();
  ControlObject* control = form.Control(controlId);
  return control ? control->References() : 0;
}

int PictureVisible(std::uint8_t controlId) {
  return State().session->Window().PictureVisible(controlId) ? 1 : 0;
}

void StartRecording() {
  State().recording = true;
  State().calls.clear();
}

unsigned TakeCalls(FormsTestCall* calls, unsigned capacity) {
  auto& recorded = State().calls;
  std::copy_n(recorded.begin(), std::min<std::size_t>(capacity, recorded.size()), calls);
  auto count = static_cast<unsigned>(recorded.size());
  recorded.clear();
  return count;
}

constexpr FormsTestTable kTable = {Load,           Unload,         Instance,    Window,
                                   ChooseOption,   RaiseEvent,     FailVisible, References,
                                   PictureVisible, StartRecording, TakeCalls};

}  // namespace

void RecordCall(FormsTestCallKind kind, std::uint8_t controlId, std::int16_t value) {
  if (State().recording) State().calls.push_back({kind, controlId, value});
}

std::optional<std::int32_t> TakeVisibleFault() {
  HookState& state = State();
  if (state.faultCountdown == 0 || --state.faultCountdown != 0) return std::nullopt;
  return state.faultCode;
}

}  // namespace forms::win32

extern "C" const FormsTestTable* __stdcall FormsTestHooks() {
  return &forms::win32::kTable;
}
