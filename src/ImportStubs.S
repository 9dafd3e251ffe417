/* Every import of the program has its six-byte jump stub in the code section, also the ones
   that the code calls through the import address table itself: naming an entry's stub here
   makes the linker bring the stub in with the import. */

  .globl _RefStore@8, _RefRelease@4, _CallResultCheck@16
