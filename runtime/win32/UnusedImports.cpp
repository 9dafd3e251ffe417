#include "formsrt/UnusedImports.h"

#include "FatalReport.h"

// The program imports these entries without ever calling them; should one be reached all the
// same, the caller's arguments are unknown, so the only sound answer is to stop with a report.
#define FORMS_DEFINE_UNUSED_IMPORT(name)                                    \
  extern "C" void __cdecl name() {                                          \
    forms::win32::FatalReport("Entry not provided by the runtime: " #name); \
  }
FORMS_UNUSED_IMPORTS(FORMS_DEFINE_UNUSED_IMPORT)
