#pragma once

#include <memory>
#include <string>
#include <variant>

#include "FormSession.h"

namespace forms::win32 {

// Loads the start-up form of the program whose project header lies at `projectHeader`: finds
// the image that holds it, walks its records, reads the form's stream and builds the form and
// its window. Gives the report of the first thing wrong, naming what and where.
std::variant<std::unique_ptr<FormSession>, std::string> LoadProgram(const void* projectHeader);

}  // namespace forms::win32
