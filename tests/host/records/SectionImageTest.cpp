/*
 * Checks that MapSections lays out a 32-bit PE file as a SectionImage, and that EntryStubArgument
 * then reads the value pushed at the entry point. Both return a variant holding either the result
 * or a ReadError with a rule, so the tests check which one it holds before or while taking it out.
 * Each case starts from a fresh SmallFile, which maps without error as built, and changes one
 * header field or section header, so a refusal can be traced to that change.
 */
#include "SectionImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace forms::records {
namespace {

// The optional header follows the 4-byte signature and the 20-byte file header and is 0xE0 bytes
// long, which puts the section table at 0x138.
constexpr std::uint32_t kPe = 0x40, kOptional = kPe + 24, kSections = kOptional + 0xE0;

// A two-section file: code with an entry stub at 0x1000, then zero-filled data at 0x2000.
class SmallFile {
 public:
  SmallFile() : bytes_(0x400) {
    Put16(0, 0x5A4D);
    Put32(0x3C, kPe);
    Put32(kPe, 0x00004550);
    Put16(kPe + 4, 0x014C);
    Put16(kPe + 6, 2);
    Put16(kPe + 20, 0xE0);
    Put16(kOptional, 0x10B);
    Put32(kOptional + 16, 0x1000);
    Put32(kOptional + 28, 0x00400000);
    Put32(kOptional + 56, 0x3000);
    Put32(kOptional + 60, 0x200);
    Section(0, 0x20, 0x1000, 0x200, 0x200);
    Section(1, 0x1000, 0x2000, 0, 0);
    // Pushes 0x12345678 (opcode 0x68, low byte first), then calls (0xE8). Section 0 takes its raw
    // data from file offset 0x200, so the stub lands at the entry point 0x1000.
    const std::uint8_t stub[] = {0x68, 0x78, 0x56, 0x34, 0x12, 0xE8, 0, 0, 0, 0, 0, 0};
    std::copy(std::begin(stub), std::end(stub), bytes_.begin() + 0x200);
  }
  void Put16(std::uint32_t at, std::uint16_t v) {
    // at() throws for an offset outside the file, so a mistyped offset fails the test instead of
    // writing past the vector.
    bytes_.at(at) = static_cast<std::uint8_t>(v);
    bytes_.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
  }
  void Put32(std::uint32_t at, std::uint32_t v) {
    Put16(at, static_cast<std::uint16_t>(v));
    Put16(at + 2, static_cast<std::uint16_t>(v >> 16));
  }
  void Section(int i, std::uint32_t size, std::uint32_t address, std::uint32_t raw,
               std::uint32_t rawAt) {
    std::uint32_t at = kSections + 40 * i;
    Put32(at + 8, size);
    Put32(at + 12, address);
    Put32(at + 16, raw);
    Put32(at + 20, rawAt);
  }
  std::vector<std::uint8_t> bytes_;
};

TEST(SectionImage, LaysSectionsOutAtTheirAddressesAndFindsTheEntryStubArgument) {
  SmallFile file;
  auto mapped = MapSections(file.bytes_);
  ASSERT_TRUE(std::holds_alternative<SectionImage>(mapped));
  const SectionImage& image = std::get<SectionImage>(mapped);
  EXPECT_EQ(image.base, 0x00400000u);
  EXPECT_EQ(image.bytes.size(), 0x3000u);
  EXPECT_EQ(image.bytes[0x1000], 0x68);
  EXPECT_EQ(image.bytes[0x1020], 0) << "only the virtual size is mapped";
  auto argument = image.EntryStubArgument();
  ASSERT_TRUE(std::holds_alternative<std::uint32_t>(argument));
  EXPECT_EQ(std::get<std::uint32_t>(argument), 0x12345678u);
}

struct FileDamage {
  const char* what;
  std::function<void(SmallFile&)> damage;
  ImageFileRule rule;
  std::size_t offset;
};

// With 40 sections, header 17 is the first that does not fit: it starts at 312 + 40 * 17 = 992 and
// would end at 1032, past the 1024 bytes. The section at 0x2FF0 ends at 0x3010, just past the
// image size 0x3000. The one at 0xFFFFFFF0 ends at 0x10 when added in 32 bits, so a plain sum
// would seem to fit.
const FileDamage kFileDamages[] = {
    {"no MZ", [](SmallFile& f) { f.Put16(0, 0x4D5A); }, ImageFileRule::kDosHeader, 0},
    {"PE header past the file", [](SmallFile& f) { f.Put32(0x3C, 0x10000); },
     ImageFileRule::kPeHeader, 0x3C},
    {"no PE signature", [](SmallFile& f) { f.Put32(kPe, 0x00004551); }, ImageFileRule::kPeHeader,
     kPe},
    {"64-bit optional header", [](SmallFile& f) { f.Put16(kOptional, 0x20B); },
     ImageFileRule::kOptionalHeader, kOptional},
    {"optional header past the file", [](SmallFile& f) { f.Put16(kPe + 20, 0x1000); },
     ImageFileRule::kOptionalHeader, kOptional},
    {"image too large to make", [](SmallFile& f) { f.Put32(kOptional + 56, 0x40000000); },
     ImageFileRule::kImageSize, 0},
    {"section headers past the file", [](SmallFile& f) { f.Put16(kPe + 6, 40); },
     ImageFileRule::kSectionTable, kSections + 40 * 17},
    {"section data past the file", [](SmallFile& f) { f.Section(0, 0x800, 0x1000, 0x800, 0x200); },
     ImageFileRule::kSectionData, kSections + 8},
    {"section beyond the image", [](SmallFile& f) { f.Section(0, 0x20, 0x2FF0, 0x200, 0x200); },
     ImageFileRule::kSectionData, kSections + 8},
    {"section address wrapping around",
     [](SmallFile& f) { f.Section(0, 0x20, 0xFFFFFFF0, 0x200, 0x200); },
     ImageFileRule::kSectionData, kSections + 8},
};

TEST(SectionImage, RefusesDamagedFilesWithRuleAndOffset) {
  for (const FileDamage& row : kFileDamages) {
    SCOPED_TRACE(row.what);
    SmallFile file;
    row.damage(file);
    auto mapped = MapSections(file.bytes_);
    ASSERT_TRUE(std::holds_alternative<ReadError<ImageFileRule>>(mapped));
    const auto& error = std::get<ReadError<ImageFileRule>>(mapped);
    EXPECT_EQ(error.rule, row.rule) << FormatError("file", error);
    EXPECT_EQ(error.offset, row.offset) << FormatError("file", error);
  }
}

TEST(SectionImage, RefusesAnEntryPointWithoutTheStubOrOutsideTheImage) {
  // At 0x1001 the byte is 0x78, not the push opcode; 0x2FFE leaves two bytes before the image
  // ends; 0x7FFFFFFF is far outside it.
  for (std::uint32_t entry : {0x1001u, 0x2FFEu, 0x7FFFFFFFu}) {
    SCOPED_TRACE(entry);
    SmallFile file;
    file.Put32(kOptional + 16, entry);
    // Mapping has to succeed even with a bad entry point, which is refused only when the stub is
    // read; std::get throws if it does not.
    auto image = std::get<SectionImage>(MapSections(file.bytes_));
    auto argument = image.EntryStubArgument();
    ASSERT_TRUE(std::holds_alternative<ReadError<ImageFileRule>>(argument));
    EXPECT_EQ(std::get<ReadError<ImageFileRule>>(argument).rule, ImageFileRule::kEntryStub);
  }
}

}  // namespace
}  // namespace forms::records
