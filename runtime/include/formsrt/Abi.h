/* The binary interface between the program and the forms runtime: the members of the objects
   the runtime hands out, the frame a procedure registers, and the runtime's entries that the
   program imports. Included by C++ and by preprocessed assembler, so plain macros above and
   C++ declarations below the __ASSEMBLER__ guard. Every member and entry is __stdcall unless
   said otherwise; offsets are bytes. */
#pragma once

/* Standard members at the head of every member table. */
#define FORMS_MEMBER_QUERY_INTERFACE 0
#define FORMS_MEMBER_ADD_REF 4
#define FORMS_MEMBER_RELEASE 8

/* The form's member table: the standard members, then one control accessor per control id,
   ascending from id 1 without gaps. Accessor(form) gives a counted reference, never empty. */
#define FORMS_FORM_ACCESSOR_BLOCK 12
#define FORMS_FORM_ACCESSOR(id) (FORMS_FORM_ACCESSOR_BLOCK + 4 * ((id) - 1))

/* The picture control's member table: the `Visible` assignment, (control, 16-bit Boolean
   widened to a stack word) -> 32-bit result code, negative on failure. */
#define FORMS_PICTURE_VISIBLE_ASSIGNMENT 140

/* The procedure descriptor a procedure names while it runs (16 bytes). */
#define FORMS_DESCRIPTOR_EXIT_SEQUENCE 4
#define FORMS_DESCRIPTOR_ERROR_TRAP 8
#define FORMS_DESCRIPTOR_CLEANUP_BLOCK 12
#define FORMS_DESCRIPTOR_SIZE 16

/* A running procedure's registration record, at the bottom of its frame: ebp - 20 up to
   ebp. `next` and `handler` make it a record of the thread's exception chain (fs:[0]), whose
   head it is while the body runs; the body keeps esp at the record. On a run-time error the
   runtime resumes with ebp = record + 20, esp = record, and ebx, esi and edi as they were when
   the body called the call-result check, calls the clean-up block and then continues at the
   exit sequence, which returns from the procedure. */
#define FORMS_FRAME_RECORD_FROM_EBP (-20)
#define FORMS_FRAME_NEXT 0
#define FORMS_FRAME_HANDLER 4
#define FORMS_FRAME_DESCRIPTOR 8
#define FORMS_FRAME_RESULT_WORD 12
#define FORMS_FRAME_REFERENCE 16
#define FORMS_FRAME_RECORD_SIZE 20

#ifndef __ASSEMBLER__
#include <cstdint>

namespace forms::abi {

struct Unknown;
using AddRefMember = std::uint32_t(__stdcall*)(Unknown* self);
using ReleaseMember = std::uint32_t(__stdcall*)(Unknown* self);
using AccessorMember = Unknown*(__stdcall*)(Unknown* form);
using VisibleAssignment = std::int32_t(__stdcall*)(Unknown* picture, std::int32_t value);
// A bound event's entry, as an event table slot names it: (event sink, event arguments...).
using ClickEntry = std::int32_t(__stdcall*)(void* eventSink, std::int16_t* index);

struct Guid16 {
  std::uint8_t bytes[16];
};

struct ProcDescriptor {
  std::uint16_t word0;
  std::uint16_t word2;
  std::uint32_t exitSequence;
  std::uint32_t errorTrap;
  std::uint32_t cleanupBlock;
};
static_assert(sizeof(ProcDescriptor) == FORMS_DESCRIPTOR_SIZE);

struct FrameRecord {
  FrameRecord* next;
  void* handler;
  const ProcDescriptor* descriptor;
  std::uint32_t resultWord;
  Unknown* reference;
};
static_assert(sizeof(FrameRecord) == FORMS_FRAME_RECORD_SIZE);

}  // namespace forms::abi

/* The runtime's entries that the program imports (names exported undecorated). */
extern "C" {
// Ordinal 100, no name: takes the project header, never returns.
void __stdcall StartRoutine(const void* projectHeader);
// Stores `reference` in the variable (releasing what it held) and gives it back; adds none.
forms::abi::Unknown* __stdcall RefStore(forms::abi::Unknown** variable,
                                        forms::abi::Unknown* reference);
// Releases what the variable holds and empties it; an empty variable is accepted.
void __stdcall RefRelease(forms::abi::Unknown** variable);
// For a negative code: raises a run-time error carrying it and does not come back.
std::int32_t __stdcall CallResultCheck(std::int32_t code, forms::abi::Unknown* object,
                                       const forms::abi::Guid16* interfaceId,
                                       std::int32_t memberOffset);
// The structured-exception handler that a procedure's registration record names (cdecl).
int __cdecl ProcExceptionHandler(void* exceptionRecord, void* frameRecord, void* context,
                                 void* dispatcherContext);
std::int32_t __stdcall EVENT_SINK_QueryInterface(void* sink, const void* iid, void** object);
std::uint32_t __stdcall EVENT_SINK_AddRef(void* sink);
std::uint32_t __stdcall EVENT_SINK_Release(void* sink);
}
#endif
