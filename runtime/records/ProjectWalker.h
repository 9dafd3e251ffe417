#pragma once

#include <cstdint>
#include <variant>

#include "ImageView.h"
#include "ProjectView.h"
#include "WalkError.h"

namespace forms::records {

using WalkResult = std::variant<ProjectView, WalkError>;

// Follows the records from the project header at `projectHeader` down to every object's event
// tables and event link array, and to the registration data, the class list and the type-library
// reference, with every place of the runtime work space that they name. Gives the checked view,
// or the first fault with the record and field that hold it. Reads nothing outside `image`;
// never throws.
WalkResult WalkProject(const ImageView& image, std::uint32_t projectHeader);

}  // namespace forms::records
