#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "PeRule.h"

namespace forms::pe {

struct FileHeader {
  std::uint16_t machine = 0;
  std::uint16_t sectionCount = 0;
  std::uint32_t timeStamp = 0;
  std::uint32_t symbolTableOffset = 0;
  std::uint32_t symbolCount = 0;
  std::uint16_t optionalHeaderSize = 0;
  std::uint16_t characteristics = 0;
};

// The 32-bit optional header's fields, without its data directories.
struct OptionalHeader {
  std::uint8_t linkerMajor = 0, linkerMinor = 0;
  std::uint32_t entryPoint = 0;
  std::uint32_t imageBase = 0;
  std::uint32_t sectionAlignment = 0, fileAlignment = 0;
  std::uint16_t osMajor = 0, osMinor = 0;
  std::uint16_t imageMajor = 0, imageMinor = 0;
  std::uint16_t subsystemMajor = 0, subsystemMinor = 0;
  std::uint32_t imageSize = 0, headersSize = 0;
  std::uint32_t checksum = 0;
  std::uint16_t subsystem = 0;
  std::uint16_t dllCharacteristics = 0;
  std::uint32_t stackReserve = 0, stackCommit = 0, heapReserve = 0, heapCommit = 0;
};

enum class Directory : std::size_t {
  kExport = 0,
  kImport = 1,
  kResource = 2,
  kBaseRelocation = 5,
  kDebug = 6,
  kTls = 9,
};

struct DataDirectory {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
  bool Present() const { return rva != 0 || size != 0; }
};

struct Section {
  std::string name;
  std::uint32_t virtualSize = 0, virtualAddress = 0;
  std::uint32_t rawSize = 0, rawOffset = 0;
  std::uint32_t characteristics = 0;
};

// One import: by ordinal (`ordinal` set, `name` empty) or by name with its hint.
struct ImportEntry {
  std::optional<std::uint16_t> ordinal;
  std::uint16_t hint = 0;
  std::string name;
};

struct ImportLibrary {
  std::string name;
  std::uint32_t addressTableRva = 0;
  std::vector<ImportEntry> entries;
};

struct ExportEntry {
  std::uint32_t ordinal = 0;
  std::uint32_t rva = 0;
  std::string name;  // empty for an export by ordinal only
};

struct Exports {
  std::string name;
  std::uint32_t ordinalBase = 0;
  std::vector<ExportEntry> entries;  // by ordinal; unused slots of the address table left out
};

// A resource directory entry's key: a number, or a name when `id` is empty.
struct ResourceKey {
  std::optional<std::uint16_t> id;
  std::u16string name;
  friend bool operator==(const ResourceKey&, const ResourceKey&) = default;
};

struct Resource {
  ResourceKey type, name, language;
  std::uint32_t dataRva = 0;
  std::uint32_t codePage = 0;
  std::size_t entryOffset = 0;         // file offset of the data entry; its code page is 8 bytes in
  std::span<const std::uint8_t> data;  // borrowed from the file
};

// A checked view of a 32-bit executable image. Spans borrow from the bytes that were read.
struct PeImage {
  FileHeader file;
  OptionalHeader optional;
  std::size_t checksumOffset = 0;
  std::vector<DataDirectory> directories;
  std::vector<Section> sections;
  std::size_t endOfSections = 0;  // the first file offset behind every section's stored bytes
  std::vector<ImportLibrary> imports;
  std::optional<Exports> exports;
  std::vector<Resource> resources;  // in directory order: type, then name, then language

  bool Has(Directory which) const {
    auto index = static_cast<std::size_t>(which);
    return index < directories.size() && directories[index].Present();
  }
};

struct PeReadResult {
  std::optional<PeImage> image;
  std::optional<ReadError<PeRule>> error;
};

// Reads every header, table and directory that the image names, checking each offset against
// the file; the first broken rule ends the read.
PeReadResult ReadPeImage(std::span<const std::uint8_t> file);

// The image checksum: 16-bit little-endian words summed with each carry folded back, the four
// bytes at `checksumOffset` counted as zero, and the file length added last.
std::uint32_t ImageChecksum(std::span<const std::uint8_t> file, std::size_t checksumOffset);

}  // namespace forms::pe
