#pragma once

#include <cstdint>
#include <string_view>

#include "bytes/ReadError.h"

namespace forms::records {

// What a project's records can break. The record and field that break it travel in WalkError.
enum class RecordRule : std::uint8_t {
  kAddressOutsideImage,  // an address names no byte of the image
  kRecordPastImage,      // the record that an address names runs past the image's end
  kSignature,            // the project header's signature does not end in '!'
  kSizeField,            // a record's size field disagrees with the record's size
  kCountMismatch,        // a count disagrees with the records it counts
  kCopyMismatch,         // a field that repeats another field holds a different value
  kTextOffset,           // a text offset of the project header lies outside the header's texts
  kUnterminatedText,     // a text has no NUL before its room ends
  kCodeMarker,           // the code range's start or end marker is not where its address says
  kSinkPlace,            // event sinks do not fill their block of the form instance one word each
  kWorkSpace,            // the thread space does not lie in the runtime work space
};

RuleText Describe(RecordRule rule);

// The records that the walker reads; a WalkError names the one holding the broken field.
enum class RecordKind : std::uint8_t {
  kProjectHeader,
  kFormList,
  kFormDescriptor,
  kProjectInfo,
  kCodeRange,
  kObjectTable,
  kObjectArray,
  kPublicObjectDescriptor,
  kProcedureNames,
  kObjectInfo,
  kOptionalObjectInfo,
  kControlEntry,
  kEventTable,
  kEventLinkArray,
};

std::string_view RecordName(RecordKind kind);

}  // namespace forms::records
