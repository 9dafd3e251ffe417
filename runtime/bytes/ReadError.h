#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace forms {

// What a rule of a byte format says, for reports: a short id and one sentence.
struct RuleText {
  std::string_view id;
  std::string_view sentence;
};

// The first thing found wrong while reading bytes: where, which rule, and the particulars.
// `Rule` is an enum of the format being read; `Describe(Rule)` must give its RuleText.
template <class Rule>
struct ReadError {
  std::size_t offset = 0;
  Rule rule{};
  std::string detail;
};

// One text form for every report: "stream+0x01A4: text-past-record (needs 300 bytes, 12 remain)".
template <class Rule>
std::string FormatError(std::string_view where, const ReadError<Rule>& error) {
  char place[32];
  std::snprintf(place, sizeof place, "+0x%04zX: ", error.offset);
  std::string text(where);
  text += place;
  text += Describe(error.rule).id;
  if (!error.detail.empty()) {
    text += " (";
    text += error.detail;
    text += ")";
  }
  return text;
}

}  // namespace forms
