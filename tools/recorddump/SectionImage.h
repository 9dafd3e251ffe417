#pragma once

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "bytes/ReadError.h"

namespace forms::records {

// What an executable file can break on the way to its image.
enum class ImageFileRule : std::uint8_t {
  kDosHeader,       // no "MZ" header, or it is cut short
  kPeHeader,        // no "PE\0\0" signature and file header where the DOS header points
  kOptionalHeader,  // not a 32-bit optional header, or it is cut short
  kImageSize,       // the image is larger than any image of this program can be
  kSectionTable,    // the section headers run past the file
  kSectionData,     // a section's data lies outside the file or outside the image
  kEntryStub,       // the entry point holds no "push imm32; call rel32"
};

RuleText Describe(ImageFileRule rule);

// An executable file's image as the loader would lay it out: headers and sections at their
// relative addresses, zero elsewhere.
struct SectionImage {
  std::uint32_t base = 0;
  std::uint32_t entryPoint = 0;  // relative address
  std::vector<std::uint8_t> bytes;

  // The 32-bit value that the entry stub pushes: the project header's address.
  std::variant<std::uint32_t, ReadError<ImageFileRule>> EntryStubArgument() const;
};

// Maps `file` by its section headers; every header field is checked against the file's size.
std::variant<SectionImage, ReadError<ImageFileRule>> MapSections(
    std::span<const std::uint8_t> file);

}  // namespace forms::records
