#pragma once

#include <windows.h>

#include "formsrt/Abi.h"

// Where a procedure goes on after a run-time error, with ebp and esp as its body had them:
// it calls the clean-up block that the procedure's descriptor names, then continues at the
// exit sequence, which returns from the procedure. Nothing of the runtime's stays on the stack.
extern "C" char forms_resume_thunk;

namespace forms::win32 {

// Takes a run-time error for the procedure whose registration record is `frame`: sends
// `context` to the thunk. Any other exception, and an unwind, it leaves to the next handler.
int HandleProcedureException(EXCEPTION_RECORD* record, abi::FrameRecord* frame, CONTEXT* context);

}  // namespace forms::win32
