/*
 * Turns rule and record codes into the fixed words used in error reports. Both functions are plain
 * switches over an enum with no default case, so a compiler that warns about unhandled enumerators
 * can point at a newly added one. The return behind each switch catches values outside the enum,
 * which a cast can produce, so neither function runs off its end.
 */
#include "RecordRule.h"

namespace forms::records {

// Each rule gives a short hyphenated name and a full sentence. The short name appears in formatted
// errors, so changing it changes what readers or tools match on.
RuleText Describe(RecordRule rule) {
  switch (rule) {
    case RecordRule::kAddressOutsideImage:
      return {"address-outside-image", "An address names no byte of the image."};
    // The start lies in the image but the length does not fit. In an image of 0x5000 bytes, a
    // 156-byte header at 0x4FC0 has only 64 bytes left and breaks this rule, while a start at
    // 0x5000 or beyond falls under address-outside-image.
    case RecordRule::kRecordPastImage:
      return {"record-past-image", "The record that an address names runs past the image's end."};
    case RecordRule::kSignature:
      return {"signature", "The project header's signature does not end in an exclamation mark."};
    case RecordRule::kSizeField:
      return {"size-field", "A record's size field disagrees with the record's size."};
    case RecordRule::kCountMismatch:
      return {"count-mismatch", "A count disagrees with the records it counts."};
    case RecordRule::kCopyMismatch:
      return {"copy-mismatch", "A field that repeats another field holds a different value."};
    case RecordRule::kTextOffset:
      return {"text-offset", "A text offset of a record does not name its text."};
    case RecordRule::kUnterminatedText:
      return {"unterminated-text", "A text has no NUL before its room ends."};
    case RecordRule::kCodeMarker:
      return {"code-marker", "A code range marker is missing where its address points."};
    case RecordRule::kSinkPlace:
      // A gap in the block breaks this rule just as two sinks on the same word do.
      return {"sink-place",
              "Event sinks do not fill their block of the form instance one word each."};
    case RecordRule::kWorkSpace:
      return {"work-space",
              "The work space's size or a place named in it is not the one the runtime owns."};
    case RecordRule::kFixedValue:
      return {"fixed-value", "A field holds another value than the one it must hold."};
    case RecordRule::kPlacement:
      return {"placement", "A record does not stand directly beside the record it belongs to."};
  }
  // Reached only by a value that matches no case above; every enumerator of RecordRule has one.
  return {"unknown-rule", "A rule that this build does not know."};
}

// The views refer to string literals, which live as long as the program, so callers may keep them
// without copying. The names are lower-case noun phrases that fit inside a longer message.
std::string_view RecordName(RecordKind kind) {
  switch (kind) {
    case RecordKind::kProjectHeader:
      return "project header";
    case RecordKind::kFormList:
      return "list of form descriptors";
    case RecordKind::kFormDescriptor:
      return "form descriptor";
    case RecordKind::kProjectInfo:
      return "project info";
    case RecordKind::kCodeRange:
      return "code range";
    case RecordKind::kObjectTable:
      return "object table";
    case RecordKind::kObjectArray:
      return "object array";
    case RecordKind::kPublicObjectDescriptor:
      return "public object descriptor";
    case RecordKind::kProcedureNames:
      return "procedure-name array";
    case RecordKind::kObjectInfo:
      return "object info";
    case RecordKind::kOptionalObjectInfo:
      return "optional object info";
    case RecordKind::kControlEntry:
      return "control entry";
    case RecordKind::kEventTable:
      return "event table";
    case RecordKind::kEventLinkArray:
      return "event link array";
    case RecordKind::kPrivateObjectDescriptor:
      return "private object descriptor";
    case RecordKind::kSecondaryProjectInfo:
      return "secondary project info";
    case RecordKind::kObjectList:
      return "object list";
    case RecordKind::kClassList:
      return "class list";
    case RecordKind::kComRegistration:
      return "COM registration data";
    case RecordKind::kTypeLibraryReference:
      return "type-library reference";
  }
  return "record";
}

}  // namespace forms::records
