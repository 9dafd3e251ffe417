#pragma once

#include <ostream>

#include "records/ProjectView.h"

namespace forms::records {

// Writes the records of a walked project as text, one record or control entry per line.
void DumpProject(const ProjectView& view, std::ostream& out);

}  // namespace forms::records
