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
  kTextOffset,           // a text offset of a record does not name its text
  kUnterminatedText,     // a text has no NUL before its room ends
  kCodeMarker,           // the code range's start or end marker is not where its address says
  kSinkPlace,            // event sinks do not fill their block of the form instance one word each
  kWorkSpace,            // the work space's size or a place a record names in it is not its own
  kFixedValue,           // a field holds another value than the one every project stores there
  kPlacement,            // a record does not stand directly behind or in front of its neighbour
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
  kPrivateObjectDescriptor,
  kSecondaryProjectInfo,
  kObjectList,
  kClassList,
  kComRegistration,
  kTypeLibraryReference,
};

std::string_view RecordName(RecordKind kind);

}  // namespace forms::records
