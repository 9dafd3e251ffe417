/*
 * Checks ReadPeImage, which parses the bytes of a 32-bit PE file into headers, sections, imports,
 * exports and resources, or refuses them with a rule and a file offset. The tests start from a
 * SyntheticImage, whose tables lie at fixed offsets, and compare what is read with what it wrote
 * there. The damage table and the single-byte sweep then alter that image and expect either a
 * result or an error, not both. ImageChecksum is checked at the end on hand-made bytes and on the
 * same image.
 */
#include "peimage/PeImage.h"

#include <gtest/gtest.h>

#include <functional>

#include "SyntheticImage.h"

namespace forms::pe {
namespace {

using test::SyntheticImage;

// An error is recorded with its rule and offset, and the caller carries on with an empty PeImage.
// Callers therefore assert the size of a list before they index it.
PeImage ReadGood(const std::vector<std::uint8_t>& bytes) {
  auto read = ReadPeImage(bytes);
  if (read.error) ADD_FAILURE() << FormatError("image", *read.error);
  return read.image.value_or(PeImage{});
}

TEST(PeImage, ReadsHeadersSectionsAndDirectories) {
  SyntheticImage synthetic;
  PeImage image = ReadGood(synthetic.bytes);
  EXPECT_EQ(image.file.machine, 0x14C);
  EXPECT_EQ(image.optional.imageBase, 0x400000u);
  EXPECT_EQ(image.optional.imageMajor, 1);
  EXPECT_EQ(image.optional.subsystem, 2);
  EXPECT_EQ(image.checksumOffset, SyntheticImage::kChecksum);
  // A fatal check, because the lines below index the third section.
  ASSERT_EQ(image.sections.size(), 3u);
  EXPECT_EQ(image.sections[2].name, ".rsrc");
  EXPECT_EQ(image.sections[2].rawOffset, 0x600u);
  EXPECT_EQ(image.endOfSections, SyntheticImage::kSize);
  // The image declares 16 directories but fills in only the first three, for exports, imports and
  // resources; the others are zero and count as absent.
  EXPECT_TRUE(image.Has(Directory::kResource));
  EXPECT_FALSE(image.Has(Directory::kTls));
  EXPECT_FALSE(image.Has(Directory::kDebug));
  EXPECT_FALSE(image.Has(Directory::kBaseRelocation));
}

TEST(PeImage, ReadsImportsByOrdinalAndByName) {
  PeImage image = ReadGood(SyntheticImage().bytes);
  ASSERT_EQ(image.imports.size(), 1u);
  const ImportLibrary& library = image.imports[0];
  EXPECT_EQ(library.name, "formsrt.dll");
  EXPECT_EQ(library.addressTableRva, 0x1060u);
  ASSERT_EQ(library.entries.size(), 2u);
  // The lookup entry is 0x80000064: the high bit marks an import by ordinal, and the rest is 0x64
  // = 100. The second entry lacks that bit and is the address of a hint followed by a name.
  EXPECT_EQ(library.entries[0].ordinal, 100);
  EXPECT_EQ(library.entries[1].ordinal, std::nullopt);
  EXPECT_EQ(library.entries[1].name, "EVENT_SINK_AddRef");
  EXPECT_EQ(library.entries[1].hint, 7);
}

TEST(PeImage, ReadsExportsWithAndWithoutNames) {
  PeImage image = ReadGood(SyntheticImage().bytes);
  ASSERT_TRUE(image.exports);
  EXPECT_EQ(image.exports->name, "test.dll");
  ASSERT_EQ(image.exports->entries.size(), 2u);
  // An ordinal is the base 100 plus the index in the address table. The single name has index 1
  // beside it, so it belongs to 101 and leaves 100 unnamed.
  EXPECT_EQ(image.exports->entries[0].ordinal, 100u);
  EXPECT_EQ(image.exports->entries[0].name, "");
  EXPECT_EQ(image.exports->entries[1].ordinal, 101u);
  EXPECT_EQ(image.exports->entries[1].rva, 0x1010u);
  EXPECT_EQ(image.exports->entries[1].name, "Named");
}

TEST(PeImage, ReadsResourcesInDirectoryOrderWithNamesAndCodePages) {
  SyntheticImage synthetic;
  // The code page of the second data entry, which starts at 0x90; the field lies 8 bytes in.
  synthetic.Put32(SyntheticImage::kResources + 0x98, 1251);
  PeImage image = ReadGood(synthetic.bytes);
  ASSERT_EQ(image.resources.size(), 2u);
  const Resource& named = image.resources[0];
  // Named entries come before numbered ones in a resource directory, so "DATA" is read ahead of
  // type 3. A key holds either a number or a name.
  EXPECT_EQ(named.type, (ResourceKey{std::nullopt, u"DATA"}));
  EXPECT_EQ(named.name.id, 1);
  EXPECT_EQ(named.language.id, 1033);
  EXPECT_EQ(std::string(named.data.begin(), named.data.end()), "abcd");
  const Resource& icon = image.resources[1];
  EXPECT_EQ(icon.type.id, 3);
  EXPECT_EQ(icon.name.id, 30001);
  EXPECT_EQ(icon.language.id, 0);
  EXPECT_EQ(icon.data.size(), 8u);
  EXPECT_EQ(icon.codePage, 1251u);
  EXPECT_EQ(icon.entryOffset, SyntheticImage::kResources + 0x90);
}

TEST(PeImage, ImageWithoutOptionalDirectoriesReadsEmpty) {
  SyntheticImage synthetic;
  // Sets the directory count to zero. The addresses after it are still filled in, so this also
  // shows that the count decides what is read.
  synthetic.Put32(0xB4, 0);
  PeImage image = ReadGood(synthetic.bytes);
  EXPECT_TRUE(image.imports.empty());
  EXPECT_FALSE(image.exports);
  EXPECT_TRUE(image.resources.empty());
}

// One way to break the image and the refusal expected for it. The name becomes part of the test's
// name, so it has to be unique and made of letters and digits.
struct Damage {
  const char* name;
  std::function<void(SyntheticImage&)> apply;
  PeRule rule;
  std::size_t offset;
};

class DamagedImage : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedImage, IsRefusedWithTheRuleAndPlace) {
  SyntheticImage synthetic;
  GetParam().apply(synthetic);
  auto read = ReadPeImage(synthetic.bytes);
  ASSERT_TRUE(read.error);
  // A refused image must not hand out a partly read result.
  EXPECT_FALSE(read.image);
  EXPECT_EQ(read.error->rule, GetParam().rule) << FormatError("image", *read.error);
  EXPECT_EQ(read.error->offset, GetParam().offset) << FormatError("image", *read.error);
}

constexpr std::size_t kImp = SyntheticImage::kImports, kExp = SyntheticImage::kExports,
                      kRes = SyntheticImage::kResources, kTable = SyntheticImage::kSectionTable;
// Fills the range from `from` up to, but not including, `to`.
void Fill(SyntheticImage& s, std::size_t from, std::size_t to, std::uint8_t value) {
  std::fill(s.bytes.begin() + from, s.bytes.begin() + to, value);
}

// Several rows sit on a limit. A PE offset of 0x7FE leaves two bytes for the 4-byte signature. An
// optional header of 0x60 bytes ends at 0xB8, where the directories begin. Other values wrap in 32
// bits: 0xFFFFFF00 + 0x200 gives 0x100, and 0x40000001 export addresses of 4 bytes give 4, so a
// check on the wrapped result would let them through. Resource offsets with the high bit set lead
// to a directory, others to a data entry, and the two level rows swap one for the other.
const Damage kDamages[] = {
    {"Empty", [](auto& s) { s.bytes.clear(); }, PeRule::kDosHeader, 0},
    {"ShorterThanDosHeader", [](auto& s) { s.bytes.resize(0x30); }, PeRule::kDosHeader, 0},
    {"NoMz", [](auto& s) { s.bytes[1] = 'X'; }, PeRule::kDosSignature, 0},
    {"PeOffsetPastEnd", [](auto& s) { s.Put32(0x3C, 0x7FE); }, PeRule::kPeOffset, 0x3C},
    {"PeOffsetHuge", [](auto& s) { s.Put32(0x3C, 0xFFFFFFFF); }, PeRule::kPeOffset, 0x3C},
    {"NoPeSignature", [](auto& s) { s.bytes[0x41] = 'X'; }, PeRule::kPeSignature, 0x40},
    {"FileHeaderCut", [](auto& s) { s.bytes.resize(0x50); }, PeRule::kFileHeader, 0x50},
    {"SixtyFourBitHeader", [](auto& s) { s.Put16(0x58, 0x20B); }, PeRule::kOptionalMagic, 0x58},
    {"OptionalHeaderCut", [](auto& s) { s.bytes.resize(0x70); }, PeRule::kOptionalHeader, 0x58},
    {"SeventeenDirectories", [](auto& s) { s.Put32(0xB4, 17); }, PeRule::kDirectoryCount, 0xB4},
    {"DirectoriesPastOptionalHeader", [](auto& s) { s.Put16(0x54, 0x60); }, PeRule::kOptionalHeader,
     0xB8},
    {"SectionTablePastEnd", [](auto& s) { s.Put16(0x46, 0xFFFF); }, PeRule::kSectionTable, kTable},
    {"SectionDataPastEnd", [](auto& s) { s.Put32(kTable + 80 + 16, 0x10000); },
     PeRule::kSectionData, kTable + 80 + 16},
    {"SectionOffsetWraps", [](auto& s) { s.Put32(kTable + 80 + 20, 0xFFFFFF00); },
     PeRule::kSectionData, kTable + 80 + 16},
    {"ImportsInNoSection", [](auto& s) { s.Put32(0xC0, 0x100); }, PeRule::kAddress, 0xC0},
    {"ImportDescriptorGarbage", [](auto& s) { Fill(s, kImp, kImp + 0x200, 0x11); },
     PeRule::kAddress, kImp + 12},
    {"LibraryNameInNoSection", [](auto& s) { s.Put32(kImp + 12, 0x9000); }, PeRule::kAddress,
     kImp + 12},
    {"LibraryNameUnterminated", [](auto& s) { Fill(s, kImp + 0x80, kImp + 0x200, 'a'); },
     PeRule::kImportName, kImp + 0x80},
    {"LookupTableUnterminated",
     [](auto& s) {
       // Moves the lookup table to 0x10F0 and fills the rest of the section with ordinal entries,
       // so no zero entry ends it. The error is placed at the section's end, where the next entry
       // would be.
       s.Put32(kImp, 0x10F0);
       for (std::size_t at = kImp + 0xF0; at < kImp + 0x200; at += 4)
         s.Put32(at, 0x80000001);
     },
     PeRule::kImportThunk, kImp + 0x200},
    {"ImportedNameInNoSection", [](auto& s) { s.Put32(kImp + 0x44, 0x7000); }, PeRule::kAddress,
     kImp + 0x44},
    {"ExportNameIndexOutOfTable", [](auto& s) { s.Put16(kExp + 0x60, 5); }, PeRule::kExportTable,
     kExp + 36},
    {"ExportAddressTablePastSection", [](auto& s) { s.Put32(kExp + 20, 0x1000); },
     PeRule::kExportDirectory, kExp + 28},
    {"ExportAddressTableSizeWraps", [](auto& s) { s.Put32(kExp + 20, 0x40000001); },
     PeRule::kExportDirectory, kExp + 28},
    {"ExportNameUnterminated", [](auto& s) { Fill(s, kExp + 0x90, kExp + 0x200, 'n'); },
     PeRule::kExportName, kExp + 0x90},
    {"ResourceEntriesPastSection", [](auto& s) { s.Put16(kRes + 14, 0xFFFF); },
     PeRule::kResourceDirectory, kRes + 16},
    {"ResourceDirectoryPastSection", [](auto& s) { s.Put32(kRes + 0x1C, 0x80000000 | 0x1FC); },
     PeRule::kResourceDirectory, kRes + 0x1FC},
    {"ResourceNamePastSection",
     [](auto& s) {
       // Points the name of the first root entry at 0x1F0 and gives it 0x100 characters. They need
       // 512 bytes from 0x1F2, but the section has 14 left.
       s.Put32(kRes + 0x10, 0x80000000 | 0x1F0);
       s.Put16(kRes + 0x1F0, 0x100);
     },
     PeRule::kResourceName, kRes + 0x1F2},
    {"ResourceDirectoryReachedTwice", [](auto& s) { s.Put32(kRes + 0x4C, 0x80000000 | 0x38); },
     PeRule::kResourceLoop, kRes + 0x38},
    {"DataAtTypeLevel", [](auto& s) { s.Put32(kRes + 0x1C, 0x80); }, PeRule::kResourceLevel,
     kRes + 0x1C},
    {"DirectoryAtLanguageLevel", [](auto& s) { s.Put32(kRes + 0x7C, 0x80000000 | 0x80); },
     PeRule::kResourceLevel, kRes + 0x7C},
    {"ResourceDataInNoSection", [](auto& s) { s.Put32(kRes + 0x90, 0x3300); },
     PeRule::kResourceData, kRes + 0x90},
    {"ResourceDataPastSection", [](auto& s) { s.Put32(kRes + 0x94, 0x1000); },
     PeRule::kResourceData, kRes + 0x90},
};

// Names each case after its row, so a failure shows the kind of damage rather than an index.
INSTANTIATE_TEST_SUITE_P(Table, DamagedImage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Every damage of one byte anywhere in the headers and tables is either read or refused, never
// a crash or a read past the bytes (the sanitizer build checks the latter).
TEST(PeImage, AnySingleByteDamageIsReadOrRefused) {
  SyntheticImage synthetic;
  for (std::size_t at = 0; at < SyntheticImage::kSize; ++at) {
    // The smallest and largest byte, and the two values around the high bit, which in the top byte
    // of a field marks ordinals and subdirectories.
    for (std::uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
      auto bytes = synthetic.bytes;
      bytes[at] = value;
      auto read = ReadPeImage(bytes);
      // Comparing the two flags for inequality demands exactly one of them: an image without an
      // error or an error without an image.
      EXPECT_NE(read.image.has_value(), read.error.has_value()) << "byte " << at;
    }
  }
}

TEST(ImageChecksum, FoldsCarriesSkipsItsFieldAndAddsTheLength) {
  // Words 0x0201, 0x0403, field (skipped), 0xFFFF (carries), 0x0005 from the odd last byte.
  const std::vector<std::uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0xAA, 0xBB,
                                           0xCC, 0xDD, 0xFF, 0xFF, 0x05};
  // 0x0604 + 0xFFFF = 0x10603, and adding the carry back gives 0x0604. The last byte adds 5. The
  // length 11 includes the four skipped bytes, and the total is 0x0614.
  EXPECT_EQ(ImageChecksum(bytes, 4), 0x0604u + 0x0005u + 11u);
}

TEST(ImageChecksum, MatchesTheHeaderFieldsOwnValueWhenWrittenBack) {
  SyntheticImage synthetic;
  std::uint32_t sum = ImageChecksum(synthetic.bytes, SyntheticImage::kChecksum);
  // The field is left out of the sum, so storing the checksum must not alter it.
  synthetic.Put32(SyntheticImage::kChecksum, sum);
  EXPECT_EQ(ImageChecksum(synthetic.bytes, SyntheticImage::kChecksum), sum);
}

}  // namespace
}  // namespace forms::pe
