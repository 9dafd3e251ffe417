/* Every import of the program has its six-byte jump stub in the code section, also the ones
   that the code calls through the import address table itself and the ones that nothing calls:
   naming an entry's stub here makes the linker bring the stub in with the import. */
#include "formsrt/UnusedImports.h"

  .globl _RefStore@8, _RefRelease@4, _CallResultCheck@16

#define FORMS_NAME_UNUSED_STUB(name) .globl _##name;
  FORMS_UNUSED_IMPORTS(FORMS_NAME_UNUSED_STUB)
