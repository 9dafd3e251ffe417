#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "RecordRule.h"

namespace forms::records {

// The first fault found in a project's records: the record and field that hold it, and where.
struct WalkError {
  RecordKind record = RecordKind::kProjectHeader;
  std::size_t index = 0;        // which one, for records that repeat (control entry i, form i)
  std::uint32_t field = 0;      // the field's byte offset inside its record
  ReadError<RecordRule> error;  // error.offset is the field's image offset (address - base)
};

// "image+0x1230: address-outside-image (project info +0x04: 0x00900000 ...)"
std::string FormatError(const WalkError& error);

}  // namespace forms::records
