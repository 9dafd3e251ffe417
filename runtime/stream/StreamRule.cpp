/*
 * Gives each StreamRule its number among the ten consistency rules and the texts that describe it.
 * Both lookups rest on one table indexed by the enum's own value, so there is no search and no
 * case for a missing entry. That works only while the table has exactly one entry per enumerator
 * in declaration order, which a compile-time check compares against the enum.
 */
#include "StreamRule.h"

#include <array>

namespace forms::stream {
namespace {

// The texts are a short name, the one that appears in a formatted error, and a sentence saying
// what is wrong. `rule` repeats the entry's position so that InEnumOrder can check it.
struct RuleEntry {
  StreamRule rule;
  int consistencyRule;
  RuleText text;
};

// A new rule goes in at the same place here as in the enum. The number beside it is not covered by
// the assertion below, so it has to match the group comment under which the enum lists the rule.
constexpr std::array kRules = {
    RuleEntry{StreamRule::kDescriptorSize,
              1,
              {"descriptor-size", "the form descriptor is not 80 bytes as its size field says"}},
    RuleEntry{StreamRule::kSignature, 1, {"signature", "the stream does not begin with FF CC"}},
    RuleEntry{StreamRule::kHeaderLength,
              1,
              {"header-length", "the counted header length is not 49 or its bytes are missing"}},
    RuleEntry{StreamRule::kStreamLength,
              2,
              {"stream-length", "the stream length is not 89 bytes of header plus the total size"}},
    RuleEntry{StreamRule::kRecordPastStream,
              3,
              {"record-past-stream",
               "a record or nesting marker runs past the end that the total size gives"}},
    RuleEntry{StreamRule::kTotalSize,
              3,
              {"total-size", "the total size counts bytes after the end-of-form marker"}},
    RuleEntry{StreamRule::kOwnSize,
              4,
              {"own-size", "a record's own size disagrees with the bytes through its terminator"}},
    RuleEntry{StreamRule::kHeadPastRecord,
              4,
              {"head-past-record", "a record's id, index, name or class runs past its own size"}},
    RuleEntry{StreamRule::kValuePastRecord,
              4,
              {"value-past-record", "a property value runs past its record's own size"}},
    RuleEntry{StreamRule::kTextPastRecord,
              4,
              {"text-past-record", "a text runs past its record's own size"}},
    RuleEntry{StreamRule::kPicturePastRecord,
              4,
              {"picture-past-record", "a picture value runs past its record's own size"}},
    RuleEntry{
        StreamRule::kClassCode, 5, {"class-code", "a record's class code names no known class"}},
    RuleEntry{
        StreamRule::kUnknownOpcode, 5, {"unknown-opcode", "an opcode is not in its class's table"}},
    RuleEntry{StreamRule::kOpcodeOrder,
              5,
              {"opcode-order", "an opcode does not rise above the record's previous one"}},
    RuleEntry{
        StreamRule::kNameNul, 6, {"name-nul", "a name holds a NUL or is not followed by one"}},
    RuleEntry{
        StreamRule::kTextNul, 6, {"text-nul", "a text holds a NUL or is not followed by one"}},
    RuleEntry{StreamRule::kPictureLength,
              7,
              {"picture-length", "a picture value's length is not its file length plus 8"}},
    RuleEntry{
        StreamRule::kPictureTag, 7, {"picture-tag", "a picture value lacks the tag 6C 74 00 00"}},
    RuleEntry{StreamRule::kBitmapSignature,
              7,
              {"bitmap-signature", "a picture's file does not begin with BM"}},
    RuleEntry{StreamRule::kBitmapSize,
              7,
              {"bitmap-size", "a picture's file does not state its own length"}},
    RuleEntry{StreamRule::kIndexMismatch,
              8,
              {"index-mismatch", "an array element's Index differs from its array index"}},
    RuleEntry{
        StreamRule::kArrayMismatch,
        8,
        {"array-mismatch", "elements of one control array differ in name, control id or class"}},
    RuleEntry{StreamRule::kControlId,
              9,
              {"control-id",
               "the form's control id is not 0, or a control's lies outside 1 to the highest"}},
    RuleEntry{StreamRule::kFormRecord,
              9,
              {"form-record",
               "the first record is not a plain form, or a later record is of the form class"}},
    RuleEntry{StreamRule::kMarker, 10, {"marker", "a nesting marker is not 01, 02, 03 or 04"}},
    RuleEntry{StreamRule::kUnmatchedMarker,
              10,
              {"unmatched-marker", "a 02 or 03 marker applies to the form, which has no parent"}},
    RuleEntry{StreamRule::kEndOfForm,
              10,
              {"end-of-form", "the end-of-form marker comes with a list of children open"}},
};

// Compares each entry's rule with its index, then the count with the last enumerator's value plus
// one: kEndOfForm is 26, so 27 entries are wanted. With two entries swapped, say kTotalSize at
// index 4 where kRecordPastStream belongs, the build stops. A rule appended after kEndOfForm has
// to replace it in the last line, since the count is measured from there.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kRules.size(); ++i)
    if (static_cast<std::size_t>(kRules[i].rule) != i) return false;
  return kRules.size() == static_cast<std::size_t>(StreamRule::kEndOfForm) + 1;
}
static_assert(InEnumOrder(), "one table entry per rule, in the enum's order");

// The index is not checked, so `rule` must be a real enumerator. For example, kTextPastRecord has
// the value 9 and finds the tenth entry, of consistency rule 4.
const RuleEntry& Entry(StreamRule rule) {
  return kRules[static_cast<std::size_t>(rule)];
}

}  // namespace

RuleText Describe(StreamRule rule) {
  return Entry(rule).text;
}

int ConsistencyRule(StreamRule rule) {
  return Entry(rule).consistencyRule;
}

}  // namespace forms::stream
