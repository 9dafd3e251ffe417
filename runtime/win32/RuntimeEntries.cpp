// The runtime's entries that the program imports (Abi.h), all on the GUI thread.

#include <windows.h>

#include "FormInstance.h"
#include "Interfaces.h"
#include "ResumeThunk.h"
#include "RunTimeError.h"
#include "formsrt/Abi.h"

namespace abi = forms::abi;
using forms::win32::FormInstance;

namespace {

// Any object's release, through its own member table: the variable may hold anybody's object.
void ReleaseObject(abi::Unknown* object) {
  auto members = *reinterpret_cast<forms::abi::ReleaseMember* const*>(object);
  members[FORMS_MEMBER_RELEASE / 4](object);
}

}  // namespace

extern "C" {

abi::Unknown* __stdcall RefStore(abi::Unknown** variable, abi::Unknown* reference) {
  abi::Unknown* held = *variable;
  *variable = reference;
  if (held) ReleaseObject(held);
  return reference;
}

void __stdcall RefRelease(abi::Unknown** variable) {
  if (!variable || !*variable) return;
  abi::Unknown* held = *variable;
  *variable = nullptr;
  ReleaseObject(held);
}

// Builds nothing with a destructor: the raise leaves this frame without unwinding it.
std::int32_t __stdcall forms_call_result_check(std::int32_t code, abi::Unknown* object,
                                               const forms::abi::Guid16* interfaceId,
                                               std::int32_t memberOffset) {
  if (code >= 0) return code;
  forms::win32::RunTimeError error;
  error.code = code;
  error.object = object;
  error.hasInterface = interfaceId != nullptr;
  if (interfaceId) error.interfaceId = *interfaceId;
  error.memberOffset = memberOffset;
  forms::win32::RaiseRunTimeError(error);
  return code;
}

int __cdecl ProcExceptionHandler(void* exceptionRecord, void* frameRecord, void* context,
                                 void* /*dispatcherContext*/) {
  return forms::win32::HandleProcedureException(static_cast<EXCEPTION_RECORD*>(exceptionRecord),
                                                static_cast<forms::abi::FrameRecord*>(frameRecord),
                                                static_cast<CONTEXT*>(context));
}

std::int32_t __stdcall EVENT_SINK_QueryInterface(void* sink, const void* iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  FormInstance* form = FormInstance::OwnerOfSink(sink);
  if (!form || !forms::win32::SameInterface(iid, forms::win32::kUnknownInterface)) {
    return E_NOINTERFACE;
  }
  form->AddRef();
  *object = sink;
  return S_OK;
}

std::uint32_t __stdcall EVENT_SINK_AddRef(void* sink) {
  FormInstance* form = FormInstance::OwnerOfSink(sink);
  return form ? form->AddRef() : 0;
}

std::uint32_t __stdcall EVENT_SINK_Release(void* sink) {
  FormInstance* form = FormInstance::OwnerOfSink(sink);
  return form ? form->Release() : 0;
}

}  // extern "C"
