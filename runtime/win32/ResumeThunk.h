#pragma once

#include <windows.h>

#include <cstdint>

#include "formsrt/Abi.h"

// Where a procedure goes on after a run-time error, with ebp and esp as its body had them:
// it calls the clean-up block that the procedure's descriptor names, then continues at the
// exit sequence, which returns from the procedure. Nothing of the runtime's stays on the stack.
extern "C" char forms_resume_thunk;

// The registers a procedure keeps across a call, as they were when it called the call-result
// check: a normal return would have kept them, so the resumed procedure gets them back.
struct CallerRegisters {
  DWORD ebx;
  DWORD esi;
  DWORD edi;
};
extern "C" CallerRegisters forms_check_caller;
// The call-result check behind the entry that notes the caller's registers.
extern "C" std::int32_t __stdcall forms_call_result_check(std::int32_t code,
                                                          forms::abi::Unknown* object,
                                                          const forms::abi::Guid16* interfaceId,
                                                          std::int32_t memberOffset);

namespace forms::win32 {

// Takes a run-time error for the procedure whose registration record is `frame`: sends
// `context` to the thunk. Any other exception, and an unwind, it leaves to the next handler.
int HandleProcedureException(EXCEPTION_RECORD* record, abi::FrameRecord* frame, CONTEXT* context);

}  // namespace forms::win32
