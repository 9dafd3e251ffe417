// A program with nothing but the executable's resources, for checking them before and apart from
// the real program. Built freestanding like the real one, so its image has the same shape.
extern "C" unsigned __stdcall CarrierEntry() {
  return 0;
}
