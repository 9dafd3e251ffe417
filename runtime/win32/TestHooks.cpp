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
  std::unique_ptr<FormSession> session;  // made by Load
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

HWND Window() {
  return State().session ? State().session->Window().Handle() : nullptr;
}

int PictureVisible(std::uint8_t controlId) {
  return State().session && State().session->Window().PictureVisible(controlId) ? 1 : 0;
}

void FailVisible(unsigned nth, std::int32_t code) {
  State().faultCountdown = nth;
  State().faultCode = code;
}

unsigned References(FormInstance& form, std::uint8_t controlId) {
  if (controlId == 0) return form.References();
  ControlObject* control = form.Control(controlId);
  return control ? control->References() : 0;
}

// Reads the binding only: every slot but the one skipped holds 0, so no code of the program
// runs on the calling thread.
void RaiseUnbound(FormSession& session, FormsTestRemoteCommand& command) {
  const FormBinding& binding = session.Form().Binding();
  command.result = 0;
  command.code = 0;
  for (std::size_t position = 0; position < binding.controls.size(); ++position) {
    const ControlBinding& control = binding.controls[position];
    for (std::size_t event = 0; event < control.handlerSlots.size(); ++event) {
      if (control.controlId == 1 && event == FormSession::kClickEvent) continue;
      std::int16_t index = 0;
      command.result += session.Form().Raise(position, event, &index) ? 1 : 0;
      ++command.code;
    }
  }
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

constexpr FormsTestTable kTable = {Load,        Unload,         Window,   PictureVisible,
                                   FailVisible, StartRecording, TakeCalls};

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

extern "C" DWORD __stdcall FormsTestRemote(void* data) {
  using namespace forms::win32;
  auto* command = static_cast<FormsTestRemoteCommand*>(data);
  FormSession* session = FormSession::Current();
  if (!command || !session) return 1;
  auto id = static_cast<std::uint8_t>(command->argument);
  switch (command->op) {
    case kFormsTestRemoteFailVisible:
      FailVisible(command->argument, command->code);
      return 0;
    case kFormsTestRemotePictureVisible:
      command->result = session->Window().PictureVisible(id) ? 1 : 0;
      return 0;
    case kFormsTestRemoteReferences:
      command->result = References(session->Form(), id);
      return 0;
    case kFormsTestRemoteRaiseUnbound:
      RaiseUnbound(*session, *command);
      return 0;
  }
  return 1;
}
