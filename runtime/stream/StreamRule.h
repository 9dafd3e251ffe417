#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bytes/ReadError.h"

namespace forms::stream {

// What a window definition stream or its form descriptor can break. Each rule belongs to one of
// the ten consistency rules (ConsistencyRule); a shortfall is reported under the rule whose
// length it breaks.
enum class StreamRule : std::uint8_t {
  // 1: descriptor size, signature, counted header length
  kDescriptorSize,
  kSignature,
  kHeaderLength,
  // 2: stream length against the header and the total size
  kStreamLength,
  // 3: total size against the records and markers
  kRecordPastStream,
  kTotalSize,
  // 4: own size against the record's bytes
  kOwnSize,
  kHeadPastRecord,
  kValuePastRecord,
  kTextPastRecord,
  kPicturePastRecord,
  // 5: opcodes rise and stand in the class's table
  kClassCode,
  kUnknownOpcode,
  kOpcodeOrder,
  // 6: texts and names hold no NUL and end with one
  kNameNul,
  kTextNul,
  // 7: picture values
  kPictureLength,
  kPictureTag,
  kBitmapSignature,
  kBitmapSize,
  // 8: control arrays
  kIndexMismatch,
  kArrayMismatch,
  // 9: control ids and the form's record
  kControlId,
  kFormRecord,
  // 10: nesting markers
  kMarker,
  kUnmatchedMarker,
  kEndOfForm,
};

RuleText Describe(StreamRule rule);

// The consistency rule, 1 to 10, that `rule` belongs to.
int ConsistencyRule(StreamRule rule);

// Where stream errors are reported: "stream+0x01A4: text-past-record (...)".
inline constexpr std::string_view kStreamWhere = "stream";

using StreamError = ReadError<StreamRule>;

inline std::string FormatStreamError(const StreamError& error) {
  return FormatError(kStreamWhere, error);
}

}  // namespace forms::stream
