#include "RunTimeError.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "ControlObject.h"
#include "FatalReport.h"
#include "FormInstance.h"
#include "FormSession.h"
#include "ResumeThunk.h"
#include "bytes/Guid.h"
#include "bytes/Hex.h"

namespace forms::win32 {
namespace {

// The exception code of a run-time error: a software exception of the runtime's own.
constexpr DWORD kRunTimeErrorCode = 0xE0524E54;

// Single GUI thread: the error being raised, and the one a procedure left with.
RunTimeError raisedError;
std::optional<RunTimeError> pendingError;

std::string InterfaceText(const RunTimeError& error) {
  if (!error.hasInterface) return "an unnamed interface";
  Guid guid;
  std::memcpy(guid.bytes.data(), error.interfaceId.bytes, guid.bytes.size());
  return "interface {" + guid.ToString() + "}";
}

std::string MemberText(const RunTimeError& error, const FormInstance* form) {
  const ControlObject* control = form ? form->FindControl(error.object) : nullptr;
  std::string place = "the member at byte " + std::to_string(error.memberOffset) + " of ";
  if (!control) return place + InterfaceText(error) + " of an object the runtime did not make";
  bool visible = control->ClassCode() == stream::ClassCode::kPicture &&
                 error.memberOffset == FORMS_PICTURE_VISIBLE_ASSIGNMENT;
  if (visible) return "the Visible assignment of the picture control " + control->Name();
  return place + "the interface of " + control->Name();
}

bool IsUnwinding(const EXCEPTION_RECORD& record) {
  return (record.ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0;
}

bool CanLeave(const abi::FrameRecord& frame) {
  const abi::ProcDescriptor* descriptor = frame.descriptor;
  return descriptor && descriptor->cleanupBlock && descriptor->exitSequence;
}

// Where the procedure goes on: the thunk, with the procedure's frame as its body had it.
void ResumeAtCleanup(CONTEXT& context, abi::FrameRecord* frame) {
  auto record = reinterpret_cast<std::uintptr_t>(frame);
  context.Ebp = static_cast<DWORD>(record - FORMS_FRAME_RECORD_FROM_EBP);
  context.Esp = static_cast<DWORD>(record);
  context.Eip = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(&forms_resume_thunk));
  context.Ebx = forms_check_caller.ebx;
  context.Esi = forms_check_caller.esi;
  context.Edi = forms_check_caller.edi;
}

LONG WINAPI ReportUntaken(EXCEPTION_POINTERS* exception) {
  if (exception->ExceptionRecord->ExceptionCode != kRunTimeErrorCode) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  FormSession* session = FormSession::Current();
  FatalReport(DescribeError(raisedError, session ? &session->Form() : nullptr));
}

}  // namespace

void ReportUntakenRunTimeErrors() {
  SetUnhandledExceptionFilter(ReportUntaken);
}

void RaiseRunTimeError(const RunTimeError& error) {
  raisedError = error;
  RaiseException(kRunTimeErrorCode, 0, 0, nullptr);
  // A handler resumed at the raise itself: the check must not come back to the procedure.
  FatalReport(DescribeError(error, nullptr));
}

std::optional<RunTimeError> TakePendingError() {
  auto error = pendingError;
  pendingError.reset();
  return error;
}

std::string DescribeError(const RunTimeError& error, const FormInstance* form) {
  return "Run-time error: " + MemberText(error, form) + " failed with code " +
         Hex(static_cast<std::uint32_t>(error.code), 8) + ".";
}

int HandleProcedureException(EXCEPTION_RECORD* record, abi::FrameRecord* frame, CONTEXT* context) {
  if (IsUnwinding(*record) || record->ExceptionCode != kRunTimeErrorCode) {
    return ExceptionContinueSearch;
  }
  if (!CanLeave(*frame)) return ExceptionContinueSearch;
  pendingError = raisedError;
  // The procedure gives back the failing code, so its caller never mistakes the run for a
  // success.
  frame->resultWord = static_cast<std::uint32_t>(raisedError.code);
  ResumeAtCleanup(*context, frame);
  return ExceptionContinueExecution;
}

}  // namespace forms::win32
