/*
 * Formats only the inner ReadError, labelled "image"; record, index and field are not consulted.
 */
#include "WalkError.h"

namespace forms::records {

std::string FormatError(const WalkError& error) {
  return forms::FormatError("image", error.error);
}

}  // namespace forms::records
