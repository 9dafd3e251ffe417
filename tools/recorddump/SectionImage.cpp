/*
 * Lays out a 32-bit PE file in memory by its section headers and reads the value pushed at its
 * entry point. ReadHeaders gathers the fields, Map copies headers and sections into a buffer
 * indexed by address relative to the image base, and EntryStubArgument later decodes the stub from
 * that buffer. Failures travel as an offset, a rule and a detail, and Describe supplies the text
 * of the rule. Several reads may come before one Ok() check, which must precede any use of the
 * values.
 */
#include "SectionImage.h"

#include <algorithm>
#include <string>

#include "bytes/ByteReader.h"

namespace forms::records {
namespace {

using Reader = ByteReader<ImageFileRule>;
using Error = ReadError<ImageFileRule>;

// Far above this program's image; a larger SizeOfImage is refused before anything is made.
constexpr std::uint32_t kMaxImageSize = 256u << 20;
constexpr std::uint16_t kOptionalMagic32 = 0x10B;
constexpr std::size_t kSectionHeaderSize = 40;

// entryPoint is relative to the image base, while sectionTable is an offset in the file.
struct Headers {
  std::uint32_t base = 0;
  std::uint32_t entryPoint = 0;
  std::uint32_t imageSize = 0;
  std::uint32_t headersSize = 0;
  std::size_t sectionTable = 0;
  std::uint16_t sectionCount = 0;
};

Error At(std::size_t offset, ImageFileRule rule, std::string detail) {
  return Error{offset, rule, std::move(detail)};
}

std::variant<Headers, Error> ReadHeaders(std::span<const std::uint8_t> file) {
  Reader dos(file);
  // The two signature bytes and the 0x3A skipped ones add up to 0x3C, where the offset of the PE
  // header is stored.
  if (dos.U16LE(ImageFileRule::kDosHeader) != 0x5A4D || !dos.Skip(0x3A, ImageFileRule::kDosHeader))
    return At(0, ImageFileRule::kDosHeader, "no MZ header");
  std::uint32_t pe = dos.U32LE(ImageFileRule::kDosHeader);
  if (!dos.Ok()) return *dos.Error();
  // This check must come before subspan, which is undefined for a start past the end. A start
  // equal to the size gives an empty span, and the signature read then fails.
  if (pe > file.size()) return At(0x3C, ImageFileRule::kPeHeader, "points past the file");
  // The second argument is the span's place in the file, so that errors report file offsets.
  Reader nt(file.subspan(pe), pe);
  if (nt.U32LE(ImageFileRule::kPeHeader) != 0x00004550)
    return At(pe, ImageFileRule::kPeHeader, "no PE signature");
  Headers h;
  // Steps over the machine type; the later skips pass the time stamp with the two symbol-table
  // fields, and then the characteristics.
  nt.Skip(2, ImageFileRule::kPeHeader);
  h.sectionCount = nt.U16LE(ImageFileRule::kPeHeader);
  nt.Skip(12, ImageFileRule::kPeHeader);
  std::uint16_t optionalSize = nt.U16LE(ImageFileRule::kPeHeader);
  nt.Skip(2, ImageFileRule::kPeHeader);
  std::size_t optional = nt.Offset();
  auto body = nt.Span(optionalSize, ImageFileRule::kOptionalHeader);
  if (!nt.Ok()) return *nt.Error();
  // This reader sees only the declared size of the optional header, so a short one fails instead
  // of running on into the section table.
  Reader opt(body, optional);
  if (opt.U16LE(ImageFileRule::kOptionalHeader) != kOptionalMagic32)
    return At(optional, ImageFileRule::kOptionalHeader, "not a 32-bit optional header");
  // The skips lead to offset 16 for the entry point, 28 for the image base, and 56 and 60 for the
  // sizes of the image and the headers.
  opt.Skip(14, ImageFileRule::kOptionalHeader);
  h.entryPoint = opt.U32LE(ImageFileRule::kOptionalHeader);
  opt.Skip(8, ImageFileRule::kOptionalHeader);
  h.base = opt.U32LE(ImageFileRule::kOptionalHeader);
  opt.Skip(24, ImageFileRule::kOptionalHeader);
  h.imageSize = opt.U32LE(ImageFileRule::kOptionalHeader);
  h.headersSize = opt.U32LE(ImageFileRule::kOptionalHeader);
  if (!opt.Ok()) return *opt.Error();
  // The table starts after the declared size, wherever the reads above stopped.
  h.sectionTable = optional + optionalSize;
  return h;
}

std::variant<SectionImage, Error> Map(std::span<const std::uint8_t> file, const Headers& h) {
  // The size comes from the file, so it is limited before the buffer is allocated.
  if (h.imageSize > kMaxImageSize)
    return At(0, ImageFileRule::kImageSize, std::to_string(h.imageSize) + " bytes");
  // The buffer starts as zeros, so gaps between sections and the tails of sections read as zero.
  SectionImage image{h.base, h.entryPoint, std::vector<std::uint8_t>(h.imageSize)};
  std::size_t headers = std::min<std::size_t>({h.headersSize, file.size(), h.imageSize});
  std::copy_n(file.begin(), headers, image.bytes.begin());
  // The start is clamped to keep subspan valid; a table past the end then fails at its first
  // header.
  Reader table(file.subspan(std::min(h.sectionTable, file.size())), h.sectionTable);
  for (std::uint16_t i = 0; i < h.sectionCount; ++i) {
    std::size_t at = table.Offset();
    auto header = table.Span(kSectionHeaderSize, ImageFileRule::kSectionTable);
    if (!table.Ok()) return *table.Error();
    // Skips the eight-byte section name.
    Reader s(header.subspan(8), at + 8);
    std::uint32_t virtualSize = s.U32LE(ImageFileRule::kSectionTable);
    std::uint32_t address = s.U32LE(ImageFileRule::kSectionTable);
    std::uint32_t rawSize = s.U32LE(ImageFileRule::kSectionTable);
    std::uint32_t rawOffset = s.U32LE(ImageFileRule::kSectionTable);
    // A section with virtual size 0x1000 and raw size 0x800 copies 0x800 bytes; with virtual size
    // 0 the raw size counts. The 64-bit type keeps the sums below from wrapping.
    std::uint64_t size = std::min(virtualSize ? virtualSize : rawSize, rawSize);
    if (rawOffset + size > file.size() || address + size > image.bytes.size())
      return At(at + 8, ImageFileRule::kSectionData,
                "section " + std::to_string(i) + " lies outside the file or the image");
    std::copy_n(file.begin() + rawOffset, size, image.bytes.begin() + address);
  }
  return image;
}

}  // namespace

RuleText Describe(ImageFileRule rule) {
  switch (rule) {
    case ImageFileRule::kDosHeader:
      return {"dos-header", "The file has no DOS header."};
    case ImageFileRule::kPeHeader:
      return {"pe-header", "The file has no PE header."};
    case ImageFileRule::kOptionalHeader:
      return {"optional-header", "The file has no 32-bit optional header."};
    case ImageFileRule::kImageSize:
      return {"image-size", "The image is too large."};
    case ImageFileRule::kSectionTable:
      return {"section-table", "The section headers run past the file."};
    case ImageFileRule::kSectionData:
      return {"section-data", "A section lies outside the file or the image."};
    case ImageFileRule::kEntryStub:
      return {"entry-stub", "The entry point holds no push of the project header."};
  }
  // Reached only by a value outside the enumerators, since each case returns.
  return {"unknown-rule", "A rule that this build does not know."};
}

// Expects a push of a 32-bit value followed by a relative call: the bytes 68 78 56 34 12 E8 give
// 0x12345678. The call's target is not looked at.
std::variant<std::uint32_t, ReadError<ImageFileRule>> SectionImage::EntryStubArgument() const {
  constexpr std::uint8_t kPushImm32 = 0x68, kCallRel32 = 0xE8;
  std::span<const std::uint8_t> all(bytes);
  // An entry point past the image gives an empty span, so the reads fail and the reader's error is
  // returned.
  Reader stub(all.subspan(std::min<std::size_t>(entryPoint, all.size())), entryPoint);
  bool push = stub.U8(ImageFileRule::kEntryStub) == kPushImm32;
  std::uint32_t argument = stub.U32LE(ImageFileRule::kEntryStub);
  bool call = stub.U8(ImageFileRule::kEntryStub) == kCallRel32;
  if (!stub.Ok()) return *stub.Error();
  if (!push || !call) return At(entryPoint, ImageFileRule::kEntryStub, "");
  return argument;
}

std::variant<SectionImage, ReadError<ImageFileRule>> MapSections(
    std::span<const std::uint8_t> file) {
  auto headers = ReadHeaders(file);
  if (auto* error = std::get_if<Error>(&headers)) return *error;
  return Map(file, std::get<Headers>(headers));
}

}  // namespace forms::records
