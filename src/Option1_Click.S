/* Option1_Click(form with the event-entry flag in bit 0, &Index): shows picture Index + 1 and
   hides the other six. It touches memory only through ebp and uses only eax, ecx and edx, so a
   run-time error needs nothing but ebp and esp to run its clean-up block and exit sequence. */
#include "Records.inc"

#define FORM 8(%ebp)
#define INDEX_REF 12(%ebp)
#define RECORD (FORMS_FRAME_RECORD_FROM_EBP)(%ebp)
#define RESULT_WORD (FORMS_FRAME_RECORD_FROM_EBP + FORMS_FRAME_RESULT_WORD)(%ebp)
#define REFERENCE (FORMS_FRAME_RECORD_FROM_EBP + FORMS_FRAME_REFERENCE)(%ebp)

/* Sets Visible on picture n, true exactly when Index is n - 1; picture n has control id n + 2.
   The accessor's reference lives in the reference variable until the block releases it. */
.macro picture_block n
  movl FORM, %eax
  pushl %eax
  movl (%eax), %ecx
  call *FORMS_FORM_ACCESSOR(\n + 2)(%ecx)
  pushl %eax
  leal REFERENCE, %ecx
  pushl %ecx
  call *__imp__RefStore@8
  movl INDEX_REF, %ecx
  xorl %edx, %edx
  cmpw $(\n - 1), (%ecx)
  sete %dl
  negl %edx
  pushl %edx
  pushl %eax
  movl (%eax), %ecx
  call *FORMS_PICTURE_VISIBLE_ASSIGNMENT(%ecx)
  testl %eax, %eax
  jns .Lassigned_\n
  pushl $FORMS_PICTURE_VISIBLE_ASSIGNMENT
  pushl $picture_interface_id
  pushl REFERENCE
  pushl %eax
  call *__imp__CallResultCheck@16
.Lassigned_\n:
  leal REFERENCE, %ecx
  pushl %ecx
  call *__imp__RefRelease@4
.endm

  RECORDS_SECTION(b)

/* The code range: the project info names its two markers. */
  .globl code_range_start, code_range_end
code_range_start:
  .fill 4, 1, 0xE9
  .fill 12, 1, 0xCC

  .globl Option1_Click
Option1_Click:
  pushl %ebp
  movl %esp, %ebp
  /* The registration record, from the top: reference variable, result word, descriptor,
     handler, and the link to the thread's previous head. */
  subl $(FORMS_FRAME_RECORD_SIZE - FORMS_FRAME_RESULT_WORD), %esp
  pushl $option1_click_descriptor
  pushl $_ProcExceptionHandler
  pushl %fs:0
  movl %esp, %fs:0

  movl FORM, %eax
  movl %eax, %ecx
  andl $1, %ecx
  movl %ecx, RESULT_WORD
  andl $-2, %eax
  movl %eax, FORM

  pushl %eax
  movl (%eax), %ecx
  call *FORMS_MEMBER_ADD_REF(%ecx)
  movl $0, REFERENCE

  picture_block 1
  picture_block 2
  picture_block 3
  picture_block 4
  picture_block 5
  picture_block 6
  picture_block 7

  movl $0, RESULT_WORD

/* The only way out, on the normal path and after a run-time error alike. */
option1_click_exit:
  movl FORM, %eax
  pushl %eax
  movl (%eax), %ecx
  call *FORMS_MEMBER_RELEASE(%ecx)
  movl RESULT_WORD, %eax
  movl RECORD, %ecx
  movl %ecx, %fs:0
  leave
  ret $8

/* Run by the procedure exception handler when a run-time error leaves the body. */
option1_click_cleanup:
  leal REFERENCE, %ecx
  pushl %ecx
  call *__imp__RefRelease@4
  ret

  .fill 9, 1, 0x90
code_range_end:
  .fill 4, 1, 0x9E

  RECORDS_SECTION(f)

  .globl option1_click_descriptor
option1_click_descriptor:
  .short 5, 8
  .long option1_click_exit
  .long 0
  .long option1_click_cleanup
  record_size option1_click_descriptor, FORMS_DESCRIPTOR_SIZE

picture_interface_id:
  guid PICTURE_INTERFACE_ID
