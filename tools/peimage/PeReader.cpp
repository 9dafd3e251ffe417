/*
 * Parses a 32-bit executable image held in memory into a PeImage, or reports the first broken rule
 * with its offset. Control runs through a fixed chain: the headers give the table offsets and
 * directories, the section table gives the map from addresses to file offsets, and imports,
 * exports and resources are read through that map. The steps share the image being built and a
 * single error slot; once that is set, loops stop and the partial image is dropped. ImageChecksum
 * stands apart and works on the raw bytes without parsing them.
 */
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "PeImage.h"
#include "bytes/ByteReader.h"

namespace forms::pe {
namespace {

using Reader = ByteReader<PeRule>;

// The top bit switches the meaning of three kinds of word: an import thunk holds an ordinal
// instead of a name address, a resource key points to a name instead of holding a number, and a
// resource target leads to a directory instead of data.
constexpr std::uint32_t kHighBit = 0x80000000;
constexpr std::size_t kMaxDirectories = 16;
// Bytes from the magic through the directory count, the part in front of the directory table.
constexpr std::size_t kOptionalFieldsSize = 96;
constexpr std::size_t kLanguageLevel = 2;

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

// One pass over the image. Every failure goes through `Fail` or a reader handed to `Keep`, so
// the first one found is the one reported.
class PeParser {
 public:
  explicit PeParser(std::span<const std::uint8_t> file) : file_(file) {}

  PeReadResult Run() {
    // The order matters: AtRva finds nothing until ReadSections has filled the section list. The
    // result of ReadResources can be dropped because a failure shows in `error_`.
    if (ReadHeaders() && ReadSections() && ReadImports() && ReadExports()) ReadResources();
    if (error_) return {std::nullopt, error_};
    return {std::move(image_), std::nullopt};
  }

 private:
  bool Ok() const { return !error_; }
  // Returns the state of the whole parse, not just of this reader, and does not replace an earlier
  // error. A reader holds its own failure, so the parse learns of it only when the reader is
  // passed here.
  bool Keep(const Reader& reader) {
    if (!reader.Ok() && !error_) error_ = *reader.Error();
    return Ok();
  }
  bool Fail(std::size_t offset, PeRule rule, std::string detail) {
    if (!error_) error_ = ReadError<PeRule>{offset, rule, std::move(detail)};
    return false;
  }

  // A reader from `offset` to the end of the file; past the end it is empty.
  Reader At(std::size_t offset) const {
    offset = std::min(offset, file_.size());
    return Reader(file_.subspan(offset), offset);
  }

  // The section whose stored bytes hold `rva`, or none.
  const Section* SectionOf(std::uint32_t rva) const {
    for (const auto& section : image_.sections) {
      // Subtracting after the first comparison cannot wrap, while virtualAddress + rawSize could.
      // The bound is the stored size, so an address in a section's zero-filled tail is not found.
      if (rva >= section.virtualAddress && rva - section.virtualAddress < section.rawSize)
        return &section;
    }
    return nullptr;
  }

  // A reader over the stored bytes from `rva` to the end of its section. `field` is where the
  // address was read, for the report.
  std::optional<Reader> AtRva(std::uint32_t rva, std::size_t field,
                              PeRule rule = PeRule::kAddress) {
    const Section* section = SectionOf(rva);
    if (!section) {
      Fail(field, rule, "address " + Hex(rva) + " lies in no section's stored bytes");
      return std::nullopt;
    }
    // A section at address 0x1000 with its bytes stored at 0x400 maps 0x1010 to 0x410. The subspan
    // stays inside the file because ReadSections refuses a section whose stored bytes end beyond
    // it.
    std::size_t begin = section->rawOffset + std::size_t{rva - section->virtualAddress};
    std::size_t end = std::size_t{section->rawOffset} + section->rawSize;
    return Reader(file_.subspan(begin, end - begin), begin);
  }

  // `size` stored bytes at `rva`, all inside one section.
  std::optional<std::span<const std::uint8_t>> SpanAtRva(std::uint32_t rva, std::uint64_t size,
                                                         std::size_t field, PeRule rule) {
    auto reader = AtRva(rva, field, rule);
    if (!reader) return std::nullopt;
    if (size > reader->Remaining()) {
      Fail(field, rule,
           "needs " + std::to_string(size) + " bytes at " + Hex(rva) + ", " +
               std::to_string(reader->Remaining()) + " remain in the section");
      return std::nullopt;
    }
    return reader->Span(static_cast<std::size_t>(size), rule);
  }

  // A NUL-terminated name at `rva`.
  std::optional<std::string> NameAt(std::uint32_t rva, std::size_t field, PeRule rule) {
    // AtRva keeps its default rule here, so a bad address is reported as kAddress at `field`,
    // while a missing NUL is reported as `rule` at the name's first byte.
    auto reader = AtRva(rva, field);
    if (!reader) return std::nullopt;
    std::size_t start = reader->Offset();
    std::string name;
    while (!reader->AtEnd()) {
      char c = static_cast<char>(reader->U8(rule));
      if (c == '\0') return name;
      name += c;
    }
    Fail(start, rule, "no NUL before the end of the section");
    return std::nullopt;
  }

  // Where a data directory's address is stored, for reports.
  std::size_t DirectoryField(Directory which) const {
    return directoryTableOffset_ + 8 * static_cast<std::size_t>(which);
  }
  // Indexes without a check, so callers test Has first: an image may state fewer directories than
  // the enumeration names.
  std::uint32_t DirectoryRva(Directory which) const {
    return image_.directories[static_cast<std::size_t>(which)].rva;
  }

  bool ReadHeaders();
  bool ReadOptionalHeader(Reader& reader);
  bool ReadSections();
  bool ReadImports();
  bool ReadImportLibrary(Reader& descriptors);
  bool ReadImportEntries(ImportLibrary& library, std::uint32_t rva, std::size_t field);
  bool ReadExports();
  bool ReadResources();
  bool ReadResourceDirectory(std::size_t offset, std::size_t level, Resource& path);
  bool ReadResourceEntry(Reader& entries, std::size_t level, Resource& path);
  bool ReadResourceKey(std::uint32_t word, ResourceKey& key);
  bool ReadResourceData(std::size_t offset, Resource& path);

  std::span<const std::uint8_t> file_;
  PeImage image_;
  std::optional<ReadError<PeRule>> error_;
  std::size_t sectionTableOffset_ = 0;
  std::size_t directoryTableOffset_ = 0;
  // Runs from the start of the resource directory to the end of its section. Directory, name and
  // data entry offsets in the tree count from its first byte; adding `resourceOrigin_` makes them
  // file offsets.
  std::span<const std::uint8_t> resourceSection_;
  std::size_t resourceOrigin_ = 0;
  std::set<std::size_t> resourceDirectories_;
};

bool PeParser::ReadHeaders() {
  Reader dos = At(0);
  if (!dos.Need(64, PeRule::kDosHeader)) return Keep(dos);
  if (dos.U16LE(PeRule::kDosHeader) != 0x5A4D) return Fail(0, PeRule::kDosSignature, "");
  // Two bytes are already read, so skipping 0x3A more lands on 0x3C, where the offset of the image
  // header is stored.
  dos.Skip(0x3A, PeRule::kDosHeader);
  std::uint32_t peOffset = dos.U32LE(PeRule::kDosHeader);
  // Leaves room for the four signature bytes; the subtraction cannot wrap because 64 bytes are
  // known to be present.
  if (peOffset > file_.size() - 4) return Fail(0x3C, PeRule::kPeOffset, Hex(peOffset));

  Reader pe = At(peOffset);
  if (pe.U32LE(PeRule::kPeSignature) != 0x00004550) return Fail(peOffset, PeRule::kPeSignature, "");
  FileHeader& header = image_.file;
  header.machine = pe.U16LE(PeRule::kFileHeader);
  header.sectionCount = pe.U16LE(PeRule::kFileHeader);
  header.timeStamp = pe.U32LE(PeRule::kFileHeader);
  header.symbolTableOffset = pe.U32LE(PeRule::kFileHeader);
  header.symbolCount = pe.U32LE(PeRule::kFileHeader);
  header.optionalHeaderSize = pe.U16LE(PeRule::kFileHeader);
  header.characteristics = pe.U16LE(PeRule::kFileHeader);
  if (!Keep(pe)) return false;
  // The section table follows the stated size of the optional header, not the last field read from
  // it. The reader made below sees only that many bytes, so a directory table that is too long
  // fails instead of running into the section table.
  sectionTableOffset_ = pe.Offset() + header.optionalHeaderSize;
  Reader optional(pe.Span(header.optionalHeaderSize, PeRule::kOptionalHeader), pe.Offset());
  return Keep(pe) && ReadOptionalHeader(optional);
}

bool PeParser::ReadOptionalHeader(Reader& r) {
  constexpr auto kRule = PeRule::kOptionalHeader;
  std::size_t start = r.Offset();
  if (!r.Need(2, kRule)) return Keep(r);
  if (r.U16LE(kRule) != 0x10B) return Fail(start, PeRule::kOptionalMagic, "");
  if (!r.Need(kOptionalFieldsSize - 2, kRule)) return Keep(r);
  OptionalHeader& h = image_.optional;
  h.linkerMajor = r.U8(kRule);
  h.linkerMinor = r.U8(kRule);
  r.Skip(12, kRule);  // code and data sizes
  h.entryPoint = r.U32LE(kRule);
  r.Skip(8, kRule);  // bases of code and data
  h.imageBase = r.U32LE(kRule);
  h.sectionAlignment = r.U32LE(kRule);
  h.fileAlignment = r.U32LE(kRule);
  h.osMajor = r.U16LE(kRule);
  h.osMinor = r.U16LE(kRule);
  h.imageMajor = r.U16LE(kRule);
  h.imageMinor = r.U16LE(kRule);
  h.subsystemMajor = r.U16LE(kRule);
  h.subsystemMinor = r.U16LE(kRule);
  r.Skip(4, kRule);  // reserved version word
  h.imageSize = r.U32LE(kRule);
  h.headersSize = r.U32LE(kRule);
  image_.checksumOffset = r.Offset();
  h.checksum = r.U32LE(kRule);
  h.subsystem = r.U16LE(kRule);
  h.dllCharacteristics = r.U16LE(kRule);
  h.stackReserve = r.U32LE(kRule);
  h.stackCommit = r.U32LE(kRule);
  h.heapReserve = r.U32LE(kRule);
  h.heapCommit = r.U32LE(kRule);
  r.Skip(4, kRule);  // loader flags
  std::size_t countField = r.Offset();
  directoryTableOffset_ = countField + 4;
  std::uint32_t count = r.U32LE(kRule);
  // The limit is tested before the multiplication below, so `count * 8` is at most 128 and cannot
  // wrap.
  if (count > kMaxDirectories)
    return Fail(countField, PeRule::kDirectoryCount, std::to_string(count));
  if (!r.Need(count * 8, kRule)) return Keep(r);
  for (std::uint32_t i = 0; i < count; ++i)
    image_.directories.push_back({r.U32LE(kRule), r.U32LE(kRule)});
  return Keep(r);
}

bool PeParser::ReadSections() {
  Reader table = At(sectionTableOffset_);
  // At clamps its offset to the file, so an offset past the end is tested apart; otherwise the
  // table would seem to start at the end of the file.
  if (sectionTableOffset_ > file_.size() ||
      !table.Need(40u * image_.file.sectionCount, PeRule::kSectionTable))
    return Fail(sectionTableOffset_, PeRule::kSectionTable,
                std::to_string(image_.file.sectionCount) + " sections of 40 bytes");
  // Starting from the headers' size gives an end even to an image whose sections store nothing.
  // The minimum keeps an overlarge header size from pointing past the file.
  image_.endOfSections = std::min<std::size_t>(image_.optional.headersSize, file_.size());
  for (std::uint16_t i = 0; i < image_.file.sectionCount; ++i) {
    Section section;
    auto name = table.Span(8, PeRule::kSectionTable);
    section.name.assign(name.begin(), std::find(name.begin(), name.end(), 0));
    section.virtualSize = table.U32LE(PeRule::kSectionTable);
    section.virtualAddress = table.U32LE(PeRule::kSectionTable);
    std::size_t rawField = table.Offset();
    section.rawSize = table.U32LE(PeRule::kSectionTable);
    section.rawOffset = table.U32LE(PeRule::kSectionTable);
    table.Skip(12, PeRule::kSectionTable);  // relocation and line-number fields
    section.characteristics = table.U32LE(PeRule::kSectionTable);
    // The sum is 64 bits wide so that offset plus size cannot wrap below the file size. A section
    // with no stored bytes skips both tests, and its offset is not checked.
    std::uint64_t end = std::uint64_t{section.rawOffset} + section.rawSize;
    if (section.rawSize != 0 && end > file_.size())
      return Fail(rawField, PeRule::kSectionData,
                  section.name + " ends at " + Hex(end) + ", the file at " + Hex(file_.size()));
    if (section.rawSize != 0)
      image_.endOfSections = std::max<std::size_t>(image_.endOfSections, end);
    image_.sections.push_back(std::move(section));
  }
  return Keep(table);
}

bool PeParser::ReadImports() {
  if (!image_.Has(Directory::kImport)) return true;
  auto descriptors = AtRva(DirectoryRva(Directory::kImport), DirectoryField(Directory::kImport));
  if (!descriptors) return false;
  while (Ok()) {
    if (!descriptors->Need(20, PeRule::kImportDescriptor)) return Keep(*descriptors);
    // Looks through `file_` so that the reader does not move. Twenty zero bytes end the list;
    // anything else is a descriptor, which ReadImportLibrary consumes. Its result is not tested
    // because the loop condition sees `error_`.
    auto peek = file_.subspan(descriptors->Offset(), 20);
    if (std::all_of(peek.begin(), peek.end(), [](std::uint8_t b) { return b == 0; })) return true;
    ReadImportLibrary(*descriptors);
  }
  return false;
}

bool PeParser::ReadImportLibrary(Reader& d) {
  constexpr auto kRule = PeRule::kImportDescriptor;
  std::size_t start = d.Offset();
  std::uint32_t lookup = d.U32LE(kRule);
  d.Skip(8, kRule);  // time stamp and forwarder chain
  std::uint32_t nameRva = d.U32LE(kRule);
  ImportLibrary library;
  library.addressTableRva = d.U32LE(kRule);
  auto name = NameAt(nameRva, start + 12, PeRule::kImportName);
  if (!name) return false;
  library.name = std::move(*name);
  // The lookup table address may be 0; the address table then supplies the thunks. The last
  // argument is the file offset of whichever field was used, for reports.
  bool ok = lookup != 0 ? ReadImportEntries(library, lookup, start)
                        : ReadImportEntries(library, library.addressTableRva, start + 16);
  image_.imports.push_back(std::move(library));
  return ok;
}

bool PeParser::ReadImportEntries(ImportLibrary& library, std::uint32_t rva, std::size_t field) {
  auto thunks = AtRva(rva, field);
  if (!thunks) return false;
  while (Ok()) {
    std::size_t thunkOffset = thunks->Offset();
    if (thunks->AtEnd()) return Fail(thunkOffset, PeRule::kImportThunk, library.name);
    std::uint32_t thunk = thunks->U32LE(PeRule::kImportThunk);
    // A thunk that cannot be read leaves by the same break as the terminating zero; the final Ok()
    // tells the two apart.
    if (!Keep(*thunks) || thunk == 0) break;
    ImportEntry entry;
    if (thunk & kHighBit) {
      // Keeps the low 16 bits: 0x80000011 imports ordinal 17.
      entry.ordinal = static_cast<std::uint16_t>(thunk);
    } else {
      auto hint = AtRva(thunk, thunkOffset);
      if (!hint) return false;
      entry.hint = hint->U16LE(PeRule::kImportName);
      if (!Keep(*hint)) return false;
      auto name = NameAt(thunk + 2, thunkOffset, PeRule::kImportName);
      if (!name) return false;
      entry.name = std::move(*name);
    }
    library.entries.push_back(std::move(entry));
  }
  return Ok();
}

bool PeParser::ReadExports() {
  if (!image_.Has(Directory::kExport)) return true;
  auto dir = AtRva(DirectoryRva(Directory::kExport), DirectoryField(Directory::kExport));
  if (!dir) return false;
  constexpr auto kRule = PeRule::kExportDirectory;
  std::size_t start = dir->Offset();
  dir->Skip(12, kRule);  // flags, time stamp, version
  std::uint32_t nameRva = dir->U32LE(kRule);
  Exports exports;
  exports.ordinalBase = dir->U32LE(kRule);
  std::uint32_t functionCount = dir->U32LE(kRule);
  std::uint32_t nameCount = dir->U32LE(kRule);
  std::uint32_t functionsRva = dir->U32LE(kRule);
  std::uint32_t namesRva = dir->U32LE(kRule);
  std::uint32_t ordinalsRva = dir->U32LE(kRule);
  if (!Keep(*dir)) return false;
  auto name = NameAt(nameRva, start + 12, PeRule::kExportName);
  // Each table is looked up only if the step before succeeded, so the test on `ordinals` covers
  // the name and all the tables. The 64-bit factors matter: 0x40000000 functions of 4 bytes would
  // wrap to 0 in 32 bits.
  auto functions =
      name ? SpanAtRva(functionsRva, 4ull * functionCount, start + 28, kRule) : std::nullopt;
  auto names = functions ? SpanAtRva(namesRva, 4ull * nameCount, start + 32, kRule) : std::nullopt;
  auto ordinals =
      names ? SpanAtRva(ordinalsRva, 2ull * nameCount, start + 36, kRule) : std::nullopt;
  if (!ordinals) return false;
  exports.name = std::move(*name);

  Reader functionReader(*functions);
  // The function table is known to fit in one section, so the file's size bounds this allocation.
  std::vector<std::string> nameOf(functionCount);
  Reader nameReader(*names), ordinalReader(*ordinals);
  for (std::uint32_t i = 0; i < nameCount && Ok(); ++i) {
    std::uint32_t nameAt = nameReader.U32LE(kRule);
    std::uint16_t index = ordinalReader.U16LE(kRule);
    if (index >= functionCount)
      return Fail(start + 36, PeRule::kExportTable,
                  "name " + std::to_string(i) + " names function " + std::to_string(index) +
                      " of " + std::to_string(functionCount));
    auto text = NameAt(nameAt, start + 32, PeRule::kExportName);
    if (text) nameOf[index] = std::move(*text);
  }
  for (std::uint32_t i = 0; i < functionCount && Ok(); ++i) {
    std::uint32_t rva = functionReader.U32LE(kRule);
    // `i` counts unused slots too, which keeps the ordinals right: with base 5 and slot 0 unused,
    // slot 1 becomes ordinal 6.
    if (rva != 0) exports.entries.push_back({exports.ordinalBase + i, rva, std::move(nameOf[i])});
  }
  if (Ok()) image_.exports = std::move(exports);
  return Ok();
}

bool PeParser::ReadResources() {
  if (!image_.Has(Directory::kResource)) return true;
  auto section = AtRva(DirectoryRva(Directory::kResource), DirectoryField(Directory::kResource));
  if (!section) return false;
  resourceOrigin_ = section->Offset();
  resourceSection_ = section->Span(section->Remaining(), PeRule::kResourceDirectory);
  Resource path;
  return ReadResourceDirectory(0, 0, path);
}

bool PeParser::ReadResourceDirectory(std::size_t offset, std::size_t level, Resource& path) {
  std::size_t where = resourceOrigin_ + offset;
  // Refusing a second visit stops loops, and also refuses two entries that share one directory, so
  // no subtree is walked twice.
  if (!resourceDirectories_.insert(offset).second)
    return Fail(where, PeRule::kResourceLoop, "directory at " + Hex(offset));
  Reader dir(resourceSection_.subspan(std::min(offset, resourceSection_.size())), where);
  dir.Skip(12, PeRule::kResourceDirectory);  // flags, time stamp, version
  std::size_t count =
      std::size_t{dir.U16LE(PeRule::kResourceDirectory)} + dir.U16LE(PeRule::kResourceDirectory);
  if (!dir.Need(count * 8, PeRule::kResourceDirectory)) return Keep(dir);
  for (std::size_t i = 0; i < count && Ok(); ++i)
    ReadResourceEntry(dir, level, path);
  return Ok();
}

bool PeParser::ReadResourceEntry(Reader& entries, std::size_t level, Resource& path) {
  std::size_t field = entries.Offset();
  std::uint32_t key = entries.U32LE(PeRule::kResourceDirectory);
  std::uint32_t target = entries.U32LE(PeRule::kResourceDirectory);
  // The one `path` is shared by the whole walk: an entry overwrites the key of its own level while
  // the keys above it stay in place for everything below.
  ResourceKey& slot = level == 0 ? path.type : level == 1 ? path.name : path.language;
  if (!ReadResourceKey(key, slot)) return false;
  bool toDirectory = (target & kHighBit) != 0;
  // One comparison refuses both wrong cases: a directory at level 2, and data at level 0 or 1. It
  // also limits the recursion to three levels.
  if (toDirectory == (level == kLanguageLevel))
    return Fail(
        field + 4, PeRule::kResourceLevel,
        (toDirectory ? "directory" : "data") + std::string(" at level ") + std::to_string(level));
  std::size_t offset = target & ~kHighBit;
  return toDirectory ? ReadResourceDirectory(offset, level + 1, path)
                     : ReadResourceData(offset, path);
}

bool PeParser::ReadResourceKey(std::uint32_t word, ResourceKey& key) {
  // The slot still holds the previous sibling's key; without the reset a new name would be
  // appended to the old one and a stale id would remain.
  key = {};
  if (!(word & kHighBit)) {
    key.id = static_cast<std::uint16_t>(word);
    return true;
  }
  std::size_t offset = std::min<std::size_t>(word & ~kHighBit, resourceSection_.size());
  Reader text(resourceSection_.subspan(offset), resourceOrigin_ + offset);
  std::uint16_t length = text.U16LE(PeRule::kResourceName);
  if (!text.Need(2u * length, PeRule::kResourceName)) return Keep(text);
  for (std::uint16_t i = 0; i < length; ++i)
    key.name += static_cast<char16_t>(text.U16LE(PeRule::kResourceName));
  return Keep(text);
}

bool PeParser::ReadResourceData(std::size_t offset, Resource& path) {
  std::size_t where = resourceOrigin_ + offset;
  Reader entry(resourceSection_.subspan(std::min(offset, resourceSection_.size())), where);
  path.entryOffset = where;
  path.dataRva = entry.U32LE(PeRule::kResourceDirectory);
  std::uint32_t size = entry.U32LE(PeRule::kResourceDirectory);
  path.codePage = entry.U32LE(PeRule::kResourceDirectory);
  entry.Skip(4, PeRule::kResourceDirectory);
  if (!Keep(entry)) return false;
  // Unlike the offsets in the tree, `dataRva` is an image address, so the data may lie in another
  // section than its entry.
  auto data = SpanAtRva(path.dataRva, size, where, PeRule::kResourceData);
  if (!data) return false;
  path.data = *data;
  // Stores a copy, since the walk goes on changing `path` for the entries that follow.
  image_.resources.push_back(path);
  return true;
}

}  // namespace

PeReadResult ReadPeImage(std::span<const std::uint8_t> file) {
  return PeParser(file).Run();
}

std::uint32_t ImageChecksum(std::span<const std::uint8_t> file, std::size_t checksumOffset) {
  auto byte = [&](std::size_t i) -> std::uint32_t {
    bool inField = i >= checksumOffset && i - checksumOffset < 4;
    // A position past the end counts as zero, so a file of odd length gets its last word padded.
    return i < file.size() && !inField ? file[i] : 0;
  };
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < file.size(); i += 2) {
    sum += byte(i) | byte(i + 1) << 8;
    // One fold is enough: two terms of at most 0xFFFF give at most 0x1FFFE, which folds to 0xFFFF.
    // For example, 0xFFFF + 2 = 0x10001 folds to 2.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  return sum + static_cast<std::uint32_t>(file.size());
}

}  // namespace forms::pe
