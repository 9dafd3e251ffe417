/* The identifiers of the small fixture's include file, as an assembler source would carry them. */
#include "Small.inc"

  .section .rodata
  .globl kAsmFormId
kAsmFormId:
  .byte F_FORM_ID_BYTES
  .globl kAsmSecondId
kAsmSecondId:
  .byte F_SECOND_ID_BYTES
  .section .note.GNU-stack,"",@progbits
