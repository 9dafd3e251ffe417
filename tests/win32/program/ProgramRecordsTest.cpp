// The built program's records as the forms runtime will find them: read from the file, mapped by
// its sections and walked from the address its entry stub pushes, then held against the tables.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "SectionImage.h"
#include "peimage/PeImage.h"
#include "records/ProjectWalker.h"

namespace forms::records {
namespace {

// Gives an empty vector when the file cannot be opened. A read error ends the loop just as the end
// of the file does, so the bytes read up to then are returned.
std::vector<std::uint8_t> ReadProgramFile() {
  std::string path = FORMS_PROGRAM_FILE;
  // An absolute Unix path is reached through drive Z:, where Wine by default shows the root
  // directory: "/out/a.exe" becomes "Z:/out/a.exe".
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  // UTF-8 text never needs more UTF-16 units than it has bytes, so path.size() is room enough. The
  // call returns the units written, and the second resize trims the string to them.
  std::wstring wide(path.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                  wide.data(), static_cast<int>(wide.size())));
  std::vector<std::uint8_t> bytes;
  if (FILE* file = _wfopen(wide.c_str(), L"rb")) {
    std::uint8_t chunk[65536];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, file))
      bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
  }
  return bytes;
}

// The file is read and walked once for the suite, and the tests share the result through static
// members that they only read. The accessors dereference optionals without a check and rely on
// SetUp having passed.
class ProgramRecords : public ::testing::Test {
 protected:
  // A failed ASSERT leaves this function alone and with it `view_` empty, which SetUp checks. The
  // image has to be stored before the walk, because the ImageView is made from the stored bytes
  // and not from a temporary.
  static void SetUpTestSuite() {
    file_ = ReadProgramFile();
    auto mapped = MapSections(file_);
    ASSERT_TRUE(std::holds_alternative<SectionImage>(mapped));
    image_ = std::get<SectionImage>(std::move(mapped));
    auto header = image_->EntryStubArgument();
    ASSERT_TRUE(std::holds_alternative<std::uint32_t>(header));
    auto result =
        WalkProject(ImageView(image_->bytes, image_->base), std::get<std::uint32_t>(header));
    ASSERT_TRUE(std::holds_alternative<ProjectView>(result))
        << FormatError(std::get<WalkError>(result));
    view_ = std::get<ProjectView>(std::move(result));
  }
  static void TearDownTestSuite() {
    // Released in the reverse of the order in which they were built, the view before the image it
    // was walked from.
    view_.reset();
    image_.reset();
    file_.clear();
  }

  // A fatal failure here keeps the test body from running, so no accessor touches an empty view.
  void SetUp() override { ASSERT_TRUE(view_) << "the program's records could not be walked"; }

  static const ProjectView& View() { return *view_; }
  static const ObjectView& Form1() { return view_->objects.at(0); }
  // An address below the base wraps to a very large offset, which the bounds check in At8 then
  // rejects by throwing.
  static std::uint32_t Rva(std::uint32_t address) { return address - image_->base; }
  static std::uint8_t At8(std::uint32_t address) { return image_->bytes.at(Rva(address)); }
  // Joins two bytes in little-endian order. The bytes FF 25 of an indirect jump therefore read as
  // 0x25FF, the value by which the tests below recognise a jump stub.
  static std::uint16_t At16(std::uint32_t address) {
    return static_cast<std::uint16_t>(At8(address) | At8(address + 1) << 8);
  }
  static std::uint32_t At32(std::uint32_t address) {
    return At16(address) | std::uint32_t{At16(address + 2)} << 16;
  }
  // Unlike At8 this does not check its range: the address and the n bytes after it have to lie
  // inside the image.
  static std::vector<std::uint8_t> Bytes(std::uint32_t address, std::size_t n) {
    auto begin = image_->bytes.begin() + Rva(address);
    return {begin, begin + static_cast<std::ptrdiff_t>(n)};
  }
  // Where a jmp or call rel32 at `address` goes.
  static std::uint32_t Rel32Target(std::uint32_t address) {
    // The displacement counts from the end of the five-byte instruction. Unsigned wrap-around
    // takes care of backward jumps: at 0x1000 a displacement of 0xFFFFFFF0 gives 0x1005 - 0x10 =
    // 0xFF5.
    return address + 5 + At32(address + 1);
  }
  static std::uint32_t EntryPoint() { return image_->base + image_->entryPoint; }
  static const std::vector<std::uint8_t>& File() { return file_; }
  // The lower bound is tested first so that the subtraction cannot wrap. The end itself counts as
  // outside.
  static bool InImage(std::uint32_t address) {
    return address >= image_->base && address - image_->base < image_->bytes.size();
  }

 private:
  static inline std::vector<std::uint8_t> file_;
  static inline std::optional<SectionImage> image_;
  static inline std::optional<ProjectView> view_;
};

// The parse result is dereferenced unchecked, so the text has to be a well-formed identifier.
Guid Registry(const char* text) {
  return *Guid::Parse(text);
}

const Guid kPicture = Registry("33AD4F92-6699-11CF-B70C-00AA0060D393");
const Guid kFrame = Registry("33AD4EEA-6699-11CF-B70C-00AA0060D393");
const Guid kForm = Registry("33AD4F3A-6699-11CF-B70C-00AA0060D393");
const Guid kOption = Registry("33AD4F03-6699-11CF-B70C-00AA0060D393");

// Holds a pointer to the class identifier because several rows share one. `events` stands for both
// the event count and the number of handler slots.
struct EntryRow {
  const char* name;
  std::uint16_t id;
  std::uint16_t events;
  const Guid* classId;
};
// The rows follow the control table, not the control ids, and the position matters: a control's
// sink place is computed from its row.
const EntryRow kEntries[] = {
    {"Image7", 9, 13, &kPicture}, {"Image6", 8, 13, &kPicture}, {"Image1", 3, 13, &kPicture},
    {"Frame1", 2, 13, &kFrame},   {"Form", 0xFFFF, 31, &kForm}, {"Option1", 1, 19, &kOption},
    {"Image5", 7, 13, &kPicture}, {"Image4", 6, 13, &kPicture}, {"Image3", 5, 13, &kPicture},
    {"Image2", 4, 13, &kPicture},
};

TEST_F(ProgramRecords, ControlEntriesStandInTheirOrderWithEveryField) {
  const auto& controls = Form1().controls;
  ASSERT_EQ(controls.size(), std::size(kEntries));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlView& c = controls[i];
    const EntryRow& row = kEntries[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(c.name, row.name);
    EXPECT_EQ(c.controlId, row.id);
    EXPECT_EQ(At16(c.entryAddress + 0x0E), c.IsForm() ? 0xFFFF : 3);
    EXPECT_EQ(At32(c.entryAddress + 0x10), 0u);
    EXPECT_EQ(At32(c.entryAddress + 0x14), 0u);
    EXPECT_EQ(c.flags, 0x0040);
    EXPECT_EQ(c.eventCount, row.events);
    EXPECT_EQ(c.handlerSlots.size(), row.events);
    // Sink places are four bytes apart from 52 on, by position in the table. Option1 is row 5 and
    // gets 52 + 20 = 72; the last row gets 88, so the block ends at 92.
    EXPECT_EQ(c.sinkPlace, 52 + 4 * i);
    EXPECT_EQ(c.classId, *row.classId);
    EXPECT_EQ(At32(c.eventTableAddress), 0u);
    EXPECT_EQ(c.sinkMembers, controls[0].sinkMembers);
    // A name is zero-filled to a multiple of 4 bytes.
    std::size_t room = (std::string(row.name).size() + 4) & ~std::size_t{3};
    // Starts at the terminating zero and runs to the padded end. "Image7" has 6 characters and
    // room for 8, so two zeros are checked; "Form" has room for 8 and gives four.
    for (std::size_t k = std::string(row.name).size(); k < room; ++k)
      EXPECT_EQ(At8(At32(c.entryAddress + 0x20) + static_cast<std::uint32_t>(k)), 0);
  }
  EXPECT_EQ(Form1().SinkBlockEnd(), 92u);
}

TEST_F(ProgramRecords, EachClassIdentifierAndClassValueIsShared) {
  const auto& controls = Form1().controls;
  // Picture, frame, form, option button: first occurrences in the table, values 16 apart.
  const std::size_t first[] = {0, 3, 4, 5};
  // The four values need not be known beforehand: it is enough that each lies 16 above the
  // previous class's value.
  for (std::size_t k = 1; k < 4; ++k)
    EXPECT_EQ(controls[first[k]].classValue, controls[first[k - 1]].classValue + 16);
  for (const ControlView& c : controls) {
    SCOPED_TRACE(c.name);
    // Compares every pair, so controls of one class have to name the very same stored identifier
    // and not merely an equal copy.
    for (const ControlView& other : controls)
      if (other.classId == c.classId) {
        EXPECT_EQ(other.classIdAddress, c.classIdAddress);
        EXPECT_EQ(other.classValue, c.classValue);
      }
    // The class value is not an address within the program's own image.
    EXPECT_FALSE(InImage(c.classValue));
  }
}

TEST_F(ProgramRecords, OnlyClickOfOption1IsBoundThroughTheEventEntry) {
  const ControlView* option = Form1().Control(1);
  ASSERT_NE(option, nullptr);
  // Slot 0 is the Click slot of Option1; `at` throws if the control has no slots.
  std::uint32_t entry = option->handlerSlots.at(0);
  int bound = 0;
  // Counts the non-zero slots over all controls. A total of one, together with the code bytes
  // expected at Option1's slot, means that the other slots are empty.
  for (const ControlView& c : Form1().controls)
    for (std::uint32_t slot : c.handlerSlots)
      bound += slot != 0;
  EXPECT_EQ(bound, 1);

  // sub dword [esp+4], 71; the direct entry follows at once and holds the only jump.
  EXPECT_EQ(Bytes(entry, 5), (std::vector<std::uint8_t>{0x83, 0x6C, 0x24, 0x04, 0x47}));
  // Option1's sink place is 72, and the entry takes off 71. The caller passes instance + 72, so
  // the procedure receives instance + 1: the low bit is the flag that tells an event call from a
  // direct one.
  EXPECT_EQ(option->sinkPlace - 1, 0x47u);
  // The subtraction is five bytes long and falls through into the direct entry, which needs no
  // adjustment since its callers pass the instance itself.
  std::uint32_t direct = entry + 5;
  ASSERT_EQ(Form1().eventLinks, std::vector<std::uint32_t>{direct});
  EXPECT_EQ(At8(direct), 0xE9);
  EXPECT_EQ(Rel32Target(direct), View().info.procedureCode);
  // Both entries are glue outside the range that the project info gives for the procedures.
  EXPECT_TRUE(entry < View().info.codeStart || entry > View().info.codeEnd);
}

TEST_F(ProgramRecords, CodeRangeEnclosesOption1ClickBetweenItsMarkers) {
  const ProjectInfoView& info = View().info;
  // The start address names the marker, not the first procedure: four bytes E9 and twelve CC make
  // the 16 bytes that are skipped to reach the code.
  EXPECT_EQ(Bytes(info.codeStart, 16),
            (std::vector<std::uint8_t>{0xE9, 0xE9, 0xE9, 0xE9, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC,
                                       0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}));
  EXPECT_EQ(info.procedureCode, info.codeStart + 16);
  // Reads nine bytes in front of the end address and four from it on, so the end address itself
  // names the first 9E of the closing marker.
  EXPECT_EQ(Bytes(info.codeEnd - 9, 13),
            (std::vector<std::uint8_t>{0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x9E,
                                       0x9E, 0x9E, 0x9E}));
}

TEST_F(ProgramRecords, Option1ClickNamesItsDescriptorAndTheExceptionHandler) {
  const ProjectInfoView& info = View().info;
  // push ebp; mov ebp, esp; sub esp, 8; push descriptor; push handler stub.
  std::uint32_t code = info.procedureCode;
  // The instructions take 1 + 2 + 3 bytes and the push opcode one more, so the descriptor's
  // address stands at +7. The second push opcode follows at +11 and its operand at +12.
  EXPECT_EQ(Bytes(code, 7), (std::vector<std::uint8_t>{0x55, 0x89, 0xE5, 0x83, 0xEC, 0x08, 0x68}));
  std::uint32_t descriptor = At32(code + 7);
  EXPECT_EQ(At8(code + 11), 0x68);
  EXPECT_EQ(At32(code + 12), info.procExceptionHandler);
  // The handler address leads to an indirect jump, because the handler itself is imported.
  EXPECT_EQ(At16(info.procExceptionHandler), 0x25FF) << "a jump stub";

  EXPECT_EQ(At16(descriptor), 5);
  EXPECT_EQ(At16(descriptor + 2), 8);
  // These are the two fields that the error path uses: it pushes the exit address at +4 and jumps
  // to the clean-up address at +12, whose return then lands in the exit sequence.
  std::uint32_t exit = At32(descriptor + 4), cleanup = At32(descriptor + 12);
  EXPECT_EQ(At32(descriptor + 8), 0u);
  // Both routines have to lie behind the procedure's start and inside the code range, as parts of
  // the procedure's own body.
  for (std::uint32_t routine : {exit, cleanup}) {
    EXPECT_GT(routine, code);
    EXPECT_LT(routine, info.codeEnd);
  }
  // The clean-up block releases the reference variable at ebp-4 and returns.
  EXPECT_EQ(Bytes(cleanup, 6), (std::vector<std::uint8_t>{0x8D, 0x4D, 0xFC, 0x51, 0xFF, 0x15}));
  // The lea takes 3 bytes, the push 1 and the indirect call 6 with its operand, which puts the
  // plain return at +10.
  EXPECT_EQ(At8(cleanup + 10), 0xC3);
  // The exit sequence returns from a two-argument stdcall: leave; ret 8.
  EXPECT_EQ(Bytes(cleanup - 4, 4), (std::vector<std::uint8_t>{0xC9, 0xC2, 0x08, 0x00}));
}

TEST_F(ProgramRecords, EntryStubPassesTheHeaderAndStreamFollowsTheRegistrationData) {
  // The stub is a push and a call of five bytes each, then two zero bytes. The registration data
  // therefore starts 12 bytes behind the entry point, on a multiple of four if the entry stands on
  // one.
  std::uint32_t entry = EntryPoint();
  EXPECT_EQ(At8(entry), 0x68);
  EXPECT_EQ(At32(entry + 1), View().header.address);
  EXPECT_EQ(At8(entry + 5), 0xE8);
  EXPECT_EQ(At16(Rel32Target(entry + 5)), 0x25FF) << "the start routine's jump stub";
  EXPECT_EQ(At16(entry + 10), 0);
  std::uint32_t registration = View().header.comRegistrationData;
  EXPECT_EQ(registration, entry + 12);

  const FormView& form = View().forms.at(0);
  // The registration data takes 68 bytes: 48 up to the project name, 16 for the name and 4 for the
  // empty help directory.
  EXPECT_EQ(form.stream.address, registration + 68);
  // Two identifiers of 16 bytes are compared below, at 5 and at 21, and the second ends at 37. The
  // assertion keeps those iterators inside the stream.
  ASSERT_GE(form.stream.bytes.size(), 37u);
  EXPECT_EQ(form.stream.bytes[0], 0xFF);
  EXPECT_EQ(form.stream.bytes[1], 0xCC);
  std::uint32_t end = form.stream.address + static_cast<std::uint32_t>(form.stream.bytes.size());
  EXPECT_EQ(At8(end), 0);
  // One zero byte follows the stream, then the address is rounded up to a multiple of four. An end
  // at 0x1001 gives 0x1004, and so does one at 0x1003.
  EXPECT_EQ(form.descriptorAddress, (end + 1 + 3) & ~3u);
  EXPECT_TRUE(std::equal(form.formId.bytes.begin(), form.formId.bytes.end(),
                         form.stream.bytes.begin() + 5));
  ASSERT_EQ(Form1().formIds.size(), 1u);
  EXPECT_EQ(Form1().formIds[0], form.formId);
  // The second identifier's copy stands first behind the descriptor's name and project name.
  EXPECT_EQ(
      Bytes(Form1().publicDescriptorAddress + 48 + 4 + 8 + 12, 16),
      std::vector<std::uint8_t>(form.stream.bytes.begin() + 21, form.stream.bytes.begin() + 37));
}

// The import that the six-byte jump stub at `stub` leads to: its name, or "#100" by ordinal.
std::string ImportOfStub(const std::vector<std::uint8_t>& stub, std::uint32_t slot,
                         const forms::pe::ImportLibrary& library, std::uint32_t base) {
  // `stub` holds just the two opcode bytes; the operand comes separately as `slot`, the absolute
  // address of an import table slot.
  if (stub.size() != 2 || stub[0] != 0xFF || stub[1] != 0x25) return "no jump stub";
  // Slots are four bytes wide and run parallel to the entries, so the position of the matching
  // slot picks the import: the fourth one lies at the table's start plus 12.
  for (std::size_t i = 0; i < library.entries.size(); ++i)
    if (base + library.addressTableRva + 4 * i == slot)
      return library.entries[i].ordinal ? "#" + std::to_string(*library.entries[i].ordinal)
                                        : library.entries[i].name;
  return "no import";
}

TEST_F(ProgramRecords, EveryImportHasItsJumpStubAndTheRecordsNameTheRightOnes) {
  auto read = forms::pe::ReadPeImage(File());
  ASSERT_FALSE(read.error) << FormatError("file", *read.error);
  ASSERT_EQ(read.image->imports.size(), 1u);
  const auto& library = read.image->imports[0];
  std::uint32_t base = View().imageBase;
  // The operand follows the two opcode bytes, hence the +2.
  auto importAt = [&](std::uint32_t stub) {
    return ImportOfStub(Bytes(stub, 2), At32(stub + 2), library, base);
  };
  // Each slot of the address table has a jump stub in the code section.
  const forms::pe::Section& code = read.image->sections.at(0);
  for (std::size_t i = 0; i < library.entries.size(); ++i) {
    std::uint32_t slot = base + library.addressTableRva + 4 * static_cast<std::uint32_t>(i);
    int stubs = 0;
    // Stubs are found by looking at every byte position, since they need not be aligned. The bound
    // leaves room for a whole six-byte stub, and the count has to be exactly one, so a missing or
    // doubled stub fails.
    for (std::uint32_t at = base + code.virtualAddress;
         at + 6 <= base + code.virtualAddress + code.virtualSize; ++at)
      stubs += At16(at) == 0x25FF && At32(at + 2) == slot;
    EXPECT_EQ(stubs, 1) << "import " << i << " " << library.entries[i].name;
  }
  EXPECT_EQ(importAt(Rel32Target(EntryPoint() + 5)), "#100");
  EXPECT_EQ(importAt(View().info.procExceptionHandler), "ProcExceptionHandler");
  // The order is that of the first three slots of a COM interface table, which the sink members
  // have to follow.
  const char* sinkMembers[] = {"EVENT_SINK_QueryInterface", "EVENT_SINK_AddRef",
                               "EVENT_SINK_Release"};
  for (std::size_t m = 0; m < 3; ++m)
    EXPECT_EQ(importAt(Form1().controls.at(0).sinkMembers[m]), sinkMembers[m]);
}

TEST_F(ProgramRecords, ProjectHeaderCarriesTheProjectSettings) {
  const ProjectHeaderView& h = View().header;
  // The last character is written as an escape too, because a plain digit after \xF2 would be
  // taken into the same hexadecimal escape.
  const std::string name = "\xD1\xEE\xEB\xFC\xE2\xE8\xF0\xE0\xED\xF2\x34";
  EXPECT_EQ(h.signature[3], '!');
  EXPECT_EQ(h.runtimeBuild, 8176);
  EXPECT_EQ(h.runtimeRevision, 10);
  EXPECT_EQ(h.localeId, 0x0409u);
  EXPECT_EQ(h.secondLocaleId, 0u);
  EXPECT_EQ(h.startupProcedure, 0u);
  EXPECT_EQ(h.controlClassFlags, 0x0130F048u);
  EXPECT_EQ(h.threadFlags, 8u);
  EXPECT_EQ(h.threadCount, 1u);
  EXPECT_EQ(View().forms.size(), 1u);
  EXPECT_EQ(h.externalComponentCount, 0);
  EXPECT_EQ(h.description, name);
  EXPECT_EQ(h.executableName, name);
  EXPECT_EQ(h.helpFile, "");
  EXPECT_EQ(h.projectName, "Tarvolk1");
  // Offsets from the header's start to its strings. The name has 11 bytes and its zero, so the
  // strings follow at 120, 132 and 144; the empty help file takes one byte, which puts the project
  // name at 145.
  const std::uint32_t offsets[] = {120, 132, 144, 145};
  for (std::uint32_t k = 0; k < 4; ++k)
    EXPECT_EQ(At32(h.address + 0x58 + 4 * k), offsets[k]);
  EXPECT_EQ(At8(h.address + 0x06), '*');
  EXPECT_EQ(At8(h.address + 0x14), '~');
  EXPECT_EQ(At32(h.address + 0x38), 0xFFFFFF00u);
  EXPECT_EQ(At32(h.address + 0x48), 233u);
  EXPECT_EQ(At32(h.address + 0x50), At32(h.address + 0x4C));
  // Offset 0x9A is 154, directly behind the project name: 145 + 8 characters + the terminating
  // zero.
  EXPECT_EQ(At16(h.address + 0x9A), 0);
}

TEST_F(ProgramRecords, ProjectInfoNamesTheWorkSpaceAndObjectTableCountsOneForm) {
  const ProjectInfoView& info = View().info;
  EXPECT_EQ(info.version, 500u);
  EXPECT_EQ(info.workSpace.bytes.size(), 2540u);
  // The thread space is the work space without its first 8 bytes, hence the size 2540 - 8 = 2532.
  EXPECT_EQ(info.threadSpace, info.workSpace.address + 8);
  EXPECT_EQ(info.threadSpaceSize, 2532u);
  EXPECT_EQ(info.projectPath.substr(0, 3), u"*\\A");
  // Looks past the 2540 stated bytes to a full 4096. ASSERT stops at the first non-zero byte,
  // where EXPECT could report thousands.
  for (std::uint32_t k = 0; k < 4096; ++k)
    ASSERT_EQ(At8(info.workSpace.address + k), 0);
  EXPECT_EQ(At32(Form1().optionalInfoAddress + 0x34), info.workSpace.address + 740);

  const ObjectTableView& table = View().objectTable;
  EXPECT_EQ(table.objectCount, 1);
  EXPECT_EQ(table.compiledObjectCount, 1);
  EXPECT_EQ(table.objectsInUse, 1);
  EXPECT_EQ(table.projectName, "Tarvolk1");
  // Three copies of the project name, each of its own.
  std::uint32_t copies[] = {View().header.address + 145, At32(table.address + 0x40),
                            View().header.comRegistrationData + 48};
  // Nine bytes cover the eight characters and the terminating zero. The addresses are compared
  // afterwards, because equal text alone would also be true of one shared copy.
  for (std::uint32_t copy : copies)
    EXPECT_EQ(Bytes(copy, 9), Bytes(copies[0], 9));
  EXPECT_NE(copies[0], copies[1]);
  EXPECT_NE(copies[1], copies[2]);
  EXPECT_EQ(table.localeId, 0x0409u);
  EXPECT_EQ(table.secondLocaleId, 0x0419u);
  EXPECT_EQ(Form1().name, "Form1");
  EXPECT_EQ(Form1().procedureCount, 1u);
  EXPECT_EQ(Form1().optionalInfoAddress, Form1().objectInfoAddress + 56);
  // The control table follows the optional info after 64 + 8 bytes, and the optional info follows
  // the object info after 56, so the table lies 128 bytes behind the object info.
  EXPECT_EQ(Form1().controlTableAddress, Form1().optionalInfoAddress + 64 + 8);
}

TEST_F(ProgramRecords, SecondaryInfoHasTheClassListDirectlyBehindItInControlTableOrder) {
  const SecondaryInfoView& secondary = View().secondaryInfo;
  std::uint32_t at = secondary.address;
  EXPECT_EQ(At32(View().objectTable.address + 0x08), at);
  // Ten words make 40 bytes, which is why the class list is expected at +40 below.
  const std::uint32_t words[] = {
      0, View().objectTable.address, 0xFFFFFFFF, 0, secondary.objectList, 0, 0, 0, 0xFFFFFFFF, 0};
  for (std::uint32_t k = 0; k < std::size(words); ++k)
    EXPECT_EQ(At32(at + 4 * k), words[k]) << "secondary project info +" << 4 * k;

  // The classes stand in the order in which they first appear in the control table: Image7,
  // Frame1, Form, Option1.
  const Guid* order[] = {&kPicture, &kFrame, &kForm, &kOption};
  const auto& classes = secondary.classes;
  ASSERT_EQ(classes.size(), 4u);
  std::uint32_t workSpace = View().info.workSpace.address;
  for (std::uint32_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // A class entry is 12 bytes long, so the fourth starts at 40 + 36 = 76.
    EXPECT_EQ(classes[k].address, at + 40 + 12 * k);
    EXPECT_EQ(classes[k].classId, *order[k]);
    // The option button, last in the list, names no type library; the other three share one
    // reference.
    EXPECT_EQ(classes[k].typeLibrary, k == 3 ? 0 : View().typeLibrary.address);
    // Each class owns one word of the work space, at 724, 728, 732 and 736.
    EXPECT_EQ(classes[k].classWord, workSpace + 724 + 4 * k);
  }
  // Without this the comparison above would also pass if the reference and all three class entries
  // were zero.
  EXPECT_NE(View().typeLibrary.address, 0u);
}

TEST_F(ProgramRecords, ObjectListAndPrivateDescriptorNameEachOther) {
  std::uint32_t list = View().secondaryInfo.objectList;
  std::uint32_t priv = Form1().privateDescriptorAddress;
  // The list's first word names the descriptor and the word behind it is zero. The descriptor in
  // turn holds the list's address three times and that of the zero word once.
  EXPECT_EQ(At32(list), priv);
  EXPECT_EQ(At32(list + 4), 0u);
  const std::uint32_t words[] = {0,          Form1().objectInfoAddress,
                                 0xFFFFFFFF, 0,
                                 0,          0,
                                 list + 4,   0,
                                 list,       list,
                                 list,       0,
                                 0,          0,
                                 100,        4};
  for (std::uint32_t k = 0; k < std::size(words); ++k)
    EXPECT_EQ(At32(priv + 4 * k), words[k]) << "private object descriptor +" << 4 * k;
}

TEST_F(ProgramRecords, RegistrationDataHoldsItsTable) {
  const ComRegistrationView& com = View().comRegistration;
  std::uint32_t at = com.address;
  EXPECT_EQ(at, View().header.comRegistrationData);
  // The second and third offsets lead to the project name at 48 and to the empty help directory at
  // 64.
  const std::uint32_t offsets[] = {0, 48, 64, 0};
  for (std::uint32_t k = 0; k < 4; ++k)
    EXPECT_EQ(At32(at + 4 * k), offsets[k]);
  EXPECT_NE(com.typeLibraryId, Guid{});
  EXPECT_NE(com.typeLibraryId, View().objectTable.projectId);
  EXPECT_EQ(com.typeLibraryLocale, 0u);
  EXPECT_EQ(At16(at + 0x24), 0);
  EXPECT_EQ(com.majorVersion, 1);
  EXPECT_EQ(com.minorVersion, 0);
  // Six bytes from 0x2A reach to 0x30, that is 48, where the project name begins.
  EXPECT_EQ(Bytes(at + 0x2A, 6), std::vector<std::uint8_t>(6, 0));
  std::vector<std::uint8_t> name = {'T', 'a', 'r', 'v', 'o', 'l', 'k', '1'};
  name.resize(16 + 4, 0);  // the project name zero-filled, then the empty help directory
  EXPECT_EQ(Bytes(at + 48, 20), name);
  EXPECT_EQ(com.projectName, "Tarvolk1");
  EXPECT_EQ(View().forms.at(0).stream.address, at + 68);
}

TEST_F(ProgramRecords, TypeLibraryReferenceNamesTheControlLibraryStandingInFrontOfIt) {
  const TypeLibraryView& lib = View().typeLibrary;
  std::uint32_t at = lib.address;
  const std::vector<std::uint8_t> controlLibrary = {0x2E, 0x3D, 0xFB, 0xFC, 0xFA, 0xA0, 0x68, 0x10,
                                                    0xA7, 0x38, 0x08, 0x00, 0x2B, 0x33, 0x71, 0xB5};
  EXPECT_EQ(Bytes(At32(at), 16), controlLibrary);
  EXPECT_EQ(At32(at + 0x04), 0u);
  EXPECT_EQ(lib.openValues, (std::array<std::uint32_t, 3>{6, 9, 0x00189A10}));
  // The third value is not an address within the program's image, so there is nothing to follow it
  // to.
  EXPECT_FALSE(InImage(lib.openValues[2]));
  EXPECT_EQ(lib.libraryWord, View().info.workSpace.address + 720);
  EXPECT_EQ(At32(at + 0x1C), 0u);
  EXPECT_EQ(At32(at + 0x20), 0u);

  // Identifier, path and short name back to back, the name zero-filled up to the record.
  std::uint32_t path = At32(at + 0x10), name = At32(at + 0x14);
  // The library identifier takes 16 bytes and the path follows without a gap.
  EXPECT_EQ(path, At32(at) + 16);
  EXPECT_FALSE(lib.path.empty());
  // Adds the terminating zero and rounds up to a multiple of four. A path of 10 characters at an
  // aligned address takes 11 bytes, so the short name starts 12 bytes on.
  EXPECT_EQ(name, (path + lib.path.size() + 1 + 3) & ~3u);
  EXPECT_FALSE(lib.shortName.empty());
  std::uint32_t nameEnd = name + static_cast<std::uint32_t>(lib.shortName.size());
  EXPECT_EQ(at, (nameEnd + 1 + 3) & ~3u);
  for (std::uint32_t b = nameEnd; b < at; ++b)
    EXPECT_EQ(At8(b), 0);
  // A byte of 0x80 or more fails whether char is signed or not: it is either negative or above the
  // upper bound. Spaces fail as well.
  for (char c : lib.path + lib.shortName)
    EXPECT_TRUE(c > 0x20 && c < 0x7F) << "ASCII";
}

// Every place of the work space that a record names, with the byte the runtime owns there.
TEST_F(ProgramRecords, RecordsNameTheirWorkSpaceBytesInAWritableSection) {
  const ProjectInfoView& info = View().info;
  const ObjectTableView& table = View().objectTable;
  const auto& classes = View().secondaryInfo.classes;
  ASSERT_EQ(classes.size(), 4u);
  // `by` names the field that holds the address, and `byte` is the offset into the work space that
  // it has to lead to.
  struct Place {
    const char* by;
    std::uint32_t address;
    std::uint32_t byte;
  };
  const Place places[] = {
      {"project info +0x20", info.workSpace.address, 0},
      {"project info +0x18", info.threadSpace, 8},
      {"object info +0x1C", At32(Form1().objectInfoAddress + 0x1C), 8},
      {"object table +0x14", table.secondRuntimeWord, 28},
      {"object table +0x04", table.runtimeWord, 44},
      {"type-library reference +0x18", View().typeLibrary.libraryWord, 720},
      {"picture class", classes[0].classWord, 724},
      {"frame class", classes[1].classWord, 728},
      {"form class", classes[2].classWord, 732},
      {"option button class", classes[3].classWord, 736},
      {"optional object info +0x34", Form1().classObjectWord, 740},
  };
  auto read = forms::pe::ReadPeImage(File());
  ASSERT_FALSE(read.error) << FormatError("file", *read.error);
  // Finds the section that holds all four bytes of the word and tests its write flag, 0x80000000.
  // An address in no section counts as not writable.
  auto writable = [&](std::uint32_t address) {
    std::uint32_t rva = address - View().imageBase;
    for (const forms::pe::Section& s : read.image->sections)
      if (rva >= s.virtualAddress && rva + 4 <= s.virtualAddress + s.virtualSize)
        return (s.characteristics & 0x80000000u) != 0;
    return false;
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.by);
    EXPECT_EQ(place.address, info.workSpace.address + place.byte);
    EXPECT_TRUE(writable(place.address));
  }
  // The places above end at 740, so the last word at 2536 is checked as well to cover the far end
  // of the space.
  EXPECT_TRUE(writable(info.workSpace.address + 2540 - 4)) << "the work space's last word";
}

}  // namespace
}  // namespace forms::records
