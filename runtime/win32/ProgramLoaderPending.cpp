// Temporary until the records walker, stream reader and window layer land on this branch.
#include "ProgramLoader.h"

namespace forms::win32 {

std::variant<std::unique_ptr<FormSession>, std::string> LoadProgram(const void*) {
  return std::string("formsrt: the start routine is not built yet");
}

}  // namespace forms::win32
