/* The runtime's entries that the program imports but never calls: seven floating-point maths
   routines, thirteen floating-point corrections (division, remainder, tangent, arc tangent), a
   64-bit multiply, a stack probe and a floating-point error raiser. Nothing refers to them but
   their own jump stubs, so the runtime exports each by name, undecorated (cdecl, no arguments),
   as a stub that reports a fatal error should it ever be reached. Included by C++ and by
   preprocessed assembler: FORMS_UNUSED_IMPORTS(X) calls X(name) once per entry. */
#pragma once

#define FORMS_UNUSED_IMPORTS(X)                                                           \
  X(MathSine)                                                                             \
  X(MathCosine)                                                                           \
  X(MathTangent)                                                                          \
  X(MathArcTangent)                                                                       \
  X(MathExponential)                                                                      \
  X(MathLogarithm)                                                                        \
  X(MathSquareRoot)                                                                       \
  X(FixDivideSingle)                                                                      \
  X(FixDivideDouble)                                                                      \
  X(FixDivideInt16)                                                                       \
  X(FixDivideInt32)                                                                       \
  X(FixDivideReversedSingle)                                                              \
  X(FixDivideReversedDouble)                                                              \
  X(FixDivideReversedInt16)                                                               \
  X(FixDivideReversedInt32)                                                               \
  X(FixDivideRegister)                                                                    \
  X(FixRemainder)                                                                         \
  X(FixRemainderIeee)                                                                     \
  X(FixTangent)                                                                           \
  X(FixArcTangent)                                                                        \
  X(Multiply64)                                                                           \
  X(StackProbe)                                                                           \
  X(RaiseFloatError)

#ifndef __ASSEMBLER__
extern "C" {
#define FORMS_DECLARE_UNUSED_IMPORT(name) void __cdecl name();
FORMS_UNUSED_IMPORTS(FORMS_DECLARE_UNUSED_IMPORT)
#undef FORMS_DECLARE_UNUSED_IMPORT
}
#endif
