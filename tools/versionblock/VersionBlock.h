#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bytes/ReadError.h"

namespace forms::version {

// What a version block states. The file date is always 0.
struct VersionInfo {
  std::array<std::uint16_t, 4> fileVersion{}, productVersion{};
  std::uint32_t fileFlagsMask = 0, fileFlags = 0;
  std::uint32_t fileOs = 0, fileType = 0, fileSubtype = 0;
  std::uint16_t language = 0, codePage = 0;
  std::vector<std::pair<std::u16string, std::u16string>> strings;  // in stored order
};

// The rules of a version source: one setting a line, "KEY VALUE", '#' starts a comment line.
//   file-version 1.0.0.0        product-version 1.0.0.0
//   file-flags-mask 0  file-flags 0  file-os 4  file-type 1  file-subtype 0
//   translation 0x0409 1200
//   string NAME VALUE           (once per string, in stored order; VALUE is UTF-8)
enum class SourceRule {
  kUnknownKey,
  kNumber,
  kVersion,
  kUtf8,
  kRepeated,
  kMissing,
};

RuleText Describe(SourceRule rule);

struct SourceResult {
  std::optional<VersionInfo> info;
  std::optional<ReadError<SourceRule>> error;  // offsets count bytes of the source text
};

SourceResult ReadVersionSource(std::string_view text);

// The version resource's bytes: root "VS_VERSION_INFO" with the fixed file information, then
// "VarFileInfo" with the one translation pair, then "StringFileInfo" with one table keyed by
// that pair. Each block is aligned to 4 bytes inside its parent; a string's value length
// counts UTF-16 code units including the NUL.
std::vector<std::uint8_t> WriteVersionBlock(const VersionInfo& info);

}  // namespace forms::version
