#include "ResumeThunk.h"

// The descriptor's place in the record, seen from ebp: record + 8 = ebp - 12.
static_assert(FORMS_FRAME_RECORD_FROM_EBP + FORMS_FRAME_DESCRIPTOR == -12);
static_assert(FORMS_DESCRIPTOR_CLEANUP_BLOCK == 12 && FORMS_DESCRIPTOR_EXIT_SEQUENCE == 4);

CallerRegisters forms_check_caller;

// The call-result check's entry notes the registers before any code of the runtime can change
// them, then goes on in the check itself with the same arguments and return address.
__asm__(R"(
    .text
    .globl _CallResultCheck@16
_CallResultCheck@16:
    movl %ebx, _forms_check_caller
    movl %esi, _forms_check_caller+4
    movl %edi, _forms_check_caller+8
    jmp _forms_call_result_check@16
)");

// The descriptor is read afresh after the call: the clean-up block keeps ebp, not eax.
__asm__(R"(
    .text
    .globl _forms_resume_thunk
_forms_resume_thunk:
    movl -12(%ebp), %eax
    call *12(%eax)
    movl -12(%ebp), %eax
    jmp *4(%eax)
)");
