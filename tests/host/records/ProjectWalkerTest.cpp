/*
 * Builds a small program image in memory and checks that WalkProject follows its linked records
 * into a ProjectView, or stops with a WalkError naming the rule, record, index, field and image
 * offset. SmallImage writes a consistent set of records at fixed offsets, with addresses formed as
 * kBase plus offset. The tests start from a fresh SmallImage, change bytes where they need to and
 * pass them through Walk. The kDamages table drives most refusals: a row holds one damage and the
 * exact error expected. Expected places come from the same constants and TableOf as the image, so
 * moving a record moves both sides.
 */
#include "records/ProjectWalker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forms::records {
namespace {

// The image is treated as loaded here, so kInfo at offset 0x120 is stored in a record as
// 0x00400120.
constexpr std::uint32_t kBase = 0x00400000;
// Room for the whole layout: the work space starts at 0xC00 and spans 2540 bytes, so it ends at
// 0x15EC, 20 bytes before the image end.
constexpr std::size_t kImageSize = 0x1600;

// Where the small project lies, as image offsets. Three controls: a picture, the form and an
// option array whose Click is bound; the records are filled by the tables, not by the walker.
constexpr std::uint32_t kHeader = 0x000, kFormList = 0x0A0, kDescriptor = 0x0B0, kInfo = 0x120,
                        kCode = 0x360, kCodeEnd = 0x380, kTable = 0x390, kObjectArray = 0x3F0,
                        kPublic = 0x400, kProcNames = 0x430, kFormName = 0x434,
                        kProjectName = 0x43C, kObjectInfo = 0x450, kOptional = 0x488,
                        kFormIdList = 0x4C8, kFormId = 0x4D0, kPrivate = 0x4E0, kControls = 0x520,
                        kEventLinks = 0x598, kEventTables = 0x5A0, kEventEntry = 0x6E4,
                        kClassIds = 0x700, kNames = 0x730, kStubs = 0x750, kCom = 0x800,
                        kStream = kCom + 68, kStreamLength = 0x20, kSecondary = 0x870,
                        kClassList = kSecondary + 40, kObjectList = 0x8C0, kLibraryId = 0x8D0,
                        kLibraryPath = 0x8E0, kLibraryName = 0x8EC, kTypeLibrary = 0x8F4,
                        kSpare = 0x960, kWorkSpace = 0xC00;
// The walker compares the library's identifier with a fixed value: the row that clears byte 7,
// here 0x10, expects kFixedValue.
constexpr std::uint8_t kControlLibrary[16] = {0x2E, 0x3D, 0xFB, 0xFC, 0xFA, 0xA0, 0x68, 0x10,
                                              0xA7, 0x38, 0x08, 0x00, 0x2B, 0x33, 0x71, 0xB5};

// The fixture and the expectations both read these rows; events sets the number of handler slots
// and thereby the length of the event table.
struct ControlRow {
  const char* name;
  std::uint16_t id;
  std::uint16_t events;
};
// The index ties a row to its control entry, class identifier, name and event table, so reordering
// rows also changes which entry a damage hits. Id 0xFFFF marks the form itself.
constexpr ControlRow kRows[] = {{"Image1", 3, 13}, {"Form", 0xFFFF, 31}, {"Option1", 1, 19}};

// The setup methods write to separate places, so a test can overwrite one field without disturbing
// the rest. Bytes left unwritten stay zero, and the records rely on that for text ends and empty
// fields.
class SmallImage {
 public:
  SmallImage() : bytes_(kImageSize) {
    Header();
    Form();
    Info();
    ObjectTable();
    Object();
    Controls();
    Registration();
    Secondary();
    TypeLibrary();
  }

  // at() throws on an offset outside the image, so a wrong constant fails the test instead of
  // writing past the vector.
  void Put8(std::uint32_t at, std::uint8_t v) { bytes_.at(at) = v; }
  // Low byte first, as the records store numbers: 0x1234 becomes 34 12. Put32 builds on this and
  // writes its low half first.
  void Put16(std::uint32_t at, std::uint16_t v) {
    Put8(at, static_cast<std::uint8_t>(v));
    Put8(at + 1, static_cast<std::uint8_t>(v >> 8));
  }
  void Put32(std::uint32_t at, std::uint32_t v) {
    Put16(at, static_cast<std::uint16_t>(v));
    Put16(at + 2, static_cast<std::uint16_t>(v >> 16));
  }
  // For fields that hold addresses. Damages use Put32 when they need a raw value, such as 0x1000,
  // which lies below kBase.
  void Address(std::uint32_t at, std::uint32_t offset) { Put32(at, kBase + offset); }
  // Writes no NUL; the zero-filled image supplies it. Text that fills its room up to the next data
  // or the image end therefore has no end, which several damage rows use.
  void Text(std::uint32_t at, std::string_view text) {
    for (char c : text)
      Put8(at++, static_cast<std::uint8_t>(c));
  }

  std::vector<std::uint8_t>& Bytes() { return bytes_; }
  // Tables lie back to back, with 24 bytes plus 4 per event. From 0x5A0 the first takes 24 + 52 =
  // 76 bytes, so the second starts at 0x5EC; the third starts at 0x680 and ends at 0x6E4, which is
  // kEventEntry.
  static std::uint32_t TableOf(std::size_t i) {
    std::uint32_t at = kEventTables;
    for (std::size_t k = 0; k < i; ++k)
      at += 24 + 4 * kRows[k].events;
    return at;
  }

 private:
  // The header takes 156 bytes, with its four texts from byte 120 on. Offset 144 is a lone zero
  // byte, which gives the empty help file name; the project name follows at 145 and has its NUL at
  // 153.
  void Header() {
    Text(kHeader, "TST!");
    Put16(kHeader + 0x04, 8176);
    Put8(kHeader + 0x06, '*');
    Put8(kHeader + 0x14, '~');
    Put16(kHeader + 0x22, 10);
    Put32(kHeader + 0x24, 0x0409);
    Address(kHeader + 0x30, kInfo);
    Put32(kHeader + 0x34, 0x0130F048);
    Put32(kHeader + 0x3C, 8);
    Put32(kHeader + 0x40, 1);
    Put16(kHeader + 0x44, 1);
    Address(kHeader + 0x4C, kFormList);
    Address(kHeader + 0x50, kFormList);
    Address(kHeader + 0x54, kCom);
    for (std::uint32_t i = 0; i < 4; ++i)
      Put32(kHeader + 0x58 + 4 * i, kTextOffsets[i]);
    // The last character is written as \x34 because a plain 4 would be taken as a further hex
    // digit of \xF2. The test compares these bytes unchanged.
    Text(kHeader + 120, "\xD1\xEE\xEB\xFC\xE2\xE8\xF0\xE0\xED\xF2\x34");
    Text(kHeader + 132, "\xD1\xEE\xEB\xFC\xE2\xE8\xF0\xE0\xED\xF2\x34");
    Text(kHeader + 145, "Tarvolk1");
  }
  // Offsets count from the header's start, not from kBase, and go to the fields 0x58, 0x5C, 0x60
  // and 0x64.
  static constexpr std::uint32_t kTextOffsets[] = {120, 132, 144, 145};

  void Form() {
    Address(kFormList, kDescriptor);
    Put32(kDescriptor, 80);
    // The identifier bytes rise from 0xA0 to 0xAF, so a read that is off by one byte shows in the
    // last one.
    for (std::uint8_t i = 0; i < 16; ++i)
      Put8(kDescriptor + 4 + i, 0xA0 + i);
    Put32(kDescriptor + 64, kStreamLength);
    // The stream has to begin at kCom + 68, directly behind the registration data, or the walker
    // refuses this field with kPlacement.
    Address(kDescriptor + 72, kStream);
    Put16(kStream, 0xCCFF);
  }

  void Info() {
    Put32(kInfo, 500);
    Address(kInfo + 0x04, kTable);
    Address(kInfo + 0x0C, kCode);
    Address(kInfo + 0x10, kCodeEnd);
    // The stored size leaves out the first 8 bytes of the work space: the thread space starts at
    // byte 8, and 8 + 2532 gives the 2540 bytes the view reports.
    Put32(kInfo + 0x14, 2532);
    Address(kInfo + 0x18, kWorkSpace + 8);
    Address(kInfo + 0x1C, kStubs);
    Address(kInfo + 0x20, kWorkSpace);
    // The explicit length keeps the embedded zero bytes, at which a plain literal would stop. The
    // six bytes are three UTF-16 units, low byte first, and the zero fill behind them ends the
    // path.
    Text(kInfo + 0x24, std::string("*\0\\\0A\0", 6));
    // Four 0xE9 bytes open the code range and four 0x9E bytes close it; the comma keeps both
    // writes inside the loop.
    for (std::uint32_t i = 0; i < 4; ++i)
      Put8(kCode + i, 0xE9), Put8(kCodeEnd + i, 0x9E);
    // This place, 16 bytes past the start of the range, is what the view reports as procedureCode.
    Put8(kCode + 16, 0xC3);
  }

  void ObjectTable() {
    // The two runtime words must lie at bytes 44 and 28 of the work space; any other distance is
    // refused with kWorkSpace.
    Address(kTable + 0x04, kWorkSpace + 44);
    Address(kTable + 0x08, kSecondary);
    Address(kTable + 0x14, kWorkSpace + 28);
    Put16(kTable + 0x28, 10);
    // The count at 0x2A sets how many object array entries are read: with 2 there, the walk
    // reaches the zero word behind the array and refuses it as an address.
    for (std::uint32_t at : {0x2A, 0x2C, 0x2E})
      Put16(kTable + at, 1);
    Address(kTable + 0x30, kObjectArray);
    Address(kTable + 0x40, kProjectName);
    Put32(kTable + 0x44, 0x0409);
    Put32(kTable + 0x48, 0x0419);
    Address(kObjectArray, kPublic);
    Text(kProjectName, "Tarvolk1");
  }

  // No field stores the optional info's address. It lies directly behind the object info, at 0x450
  // + 0x38 = 0x488, and the view reports that place.
  void Object() {
    Address(kPublic, kObjectInfo);
    Address(kPublic + 0x18, kFormName);
    Put32(kPublic + 0x1C, 1);
    Address(kPublic + 0x20, kProcNames);
    Put32(kPublic + 0x28, 0x18083);
    Text(kFormName, "Form1");
    Address(kObjectInfo + 0x0C, kPrivate);
    Address(kObjectInfo + 0x1C, kWorkSpace + 8);
    Address(kPrivate + 0x04, kObjectInfo);
    // The private descriptor refers to the object list four times: here to its second word, 0x8C4,
    // and below three times to its start. Damage rows check that disagreeing values are refused.
    Address(kPrivate + 0x18, kObjectList + 4);
    for (std::uint32_t at : {0x20, 0x24, 0x28})
      Address(kPrivate + at, kObjectList);
    Put32(kPrivate + 0x38, 100);
    Put32(kPrivate + 0x3C, 4);
    Address(kOptional + 0x0C, kFormIdList);
    Put32(kOptional + 0x10, 1);
    // The control table is named here and again at 0x24, and both fields must hold the same
    // address.
    Address(kOptional + 0x14, kControls);
    Put32(kOptional + 0x20, 3);
    Address(kOptional + 0x24, kControls);
    Put16(kOptional + 0x28, 1);
    Address(kOptional + 0x30, kEventLinks);
    Address(kOptional + 0x34, kWorkSpace + 740);
    Address(kFormIdList, kFormId);
    Put8(kFormId, 0x5A);
    // The link lies 5 bytes past the address stored in the option array's handler slot; the view
    // keeps both values as they are.
    Address(kEventLinks, kEventEntry + 5);
  }

  void Controls() {
    for (std::uint32_t i = 0; i < 3; ++i) {
      std::uint32_t entry = kControls + 40 * i, table = TableOf(i);
      Put16(entry, 0x40);
      Put16(entry + 0x02, kRows[i].events);
      // Sinks take consecutive 4-byte places, 52, 56 and 60, so the block ends at 64. A place used
      // twice, one at 64 or one off its word such as 58 is refused.
      Put32(entry + 0x04, 52 + 4 * i);
      Address(entry + 0x08, kClassIds + 16 * i);
      Put16(entry + 0x0C, kRows[i].id);
      Put16(entry + 0x0E, kRows[i].id == 0xFFFF ? 0xFFFF : 3);
      Address(entry + 0x18, table);
      Put32(entry + 0x1C, 0x1000 + 16 * i);
      // A name has 8 bytes including its NUL, which Option1 fills exactly; a longer name would run
      // into the next one.
      Address(entry + 0x20, kNames + 8 * i);
      // The shift binds tighter than the or, so this repeats the words at 0x0C and 0x0E: Image1
      // gives 0x00030003, Option1 0x00030001 and the form 0xFFFFFFFF.
      Put32(entry + 0x24, kRows[i].id | std::uint32_t{kRows[i].id == 0xFFFF ? 0xFFFFu : 3u} << 16);
      Text(kNames + 8 * i, kRows[i].name);
      // The first byte alone tells the identifiers apart: 0x92, 0x93 and 0x94 show the test which
      // one was read.
      Put8(kClassIds + 16 * i, static_cast<std::uint8_t>(0x92 + i));
      // Points back to the owning entry. The walker compares it, so a table that names another
      // entry is refused with kCopyMismatch.
      Address(table + 0x04, kControls + 40 * i);
      Address(table + 0x08, kObjectInfo);
      // Three sink members fill 0x0C to 0x17, which puts the first handler slot at 0x18. Their
      // targets lie six bytes apart.
      for (std::uint32_t m = 0; m < 3; ++m)
        Address(table + 0x0C + 4 * m, kStubs + 6 + 6 * m);
    }
    // Binds the first event of the option array; the slots left at zero are the unbound ones.
    Address(TableOf(2) + 0x18, kEventEntry);
  }

  void Registration() {
    // Offsets in this record count from kCom. The name at 48 has 16 bytes before the help
    // directory at 64, where a zero byte makes the directory empty.
    Put32(kCom + 0x04, 48);
    Put32(kCom + 0x08, 64);
    Put8(kCom + 0x10, 0x5C);
    Put16(kCom + 0x26, 1);
    Text(kCom + 48, "Tarvolk1");
  }

  // Three classes, the option button's last and without a type-library reference.
  void Secondary() {
    // A back link: the object table names this record, and the walker refuses it when it names
    // another table in return.
    Address(kSecondary + 0x04, kTable);
    Put32(kSecondary + 0x08, 0xFFFFFFFF);
    Address(kSecondary + 0x10, kObjectList);
    Put32(kSecondary + 0x20, 0xFFFFFFFF);
    for (std::uint32_t k = 0; k < 3; ++k) {
      // Zero is accepted as no reference, but the references that are present must name the same
      // record.
      if (k != 2) Address(kClassList + 12 * k, kTypeLibrary);
      Address(kClassList + 12 * k + 4, kClassIds + 16 * k);
      // The class words run back to back up to byte 740, where the class-object word lies. Three
      // classes therefore start at 740 - 12 = 728.
      Address(kClassList + 12 * k + 8, kWorkSpace + 728 + 4 * k);
    }
    // One descriptor address, then a zero word from the fill, which the walker requires as the end
    // of the list.
    Address(kObjectList, kPrivate);
  }

  // Identifier, path and short name stand in front of the reference in that order: 0x8D0 + 16 =
  // 0x8E0, plus 12 bytes of path with its NUL = 0x8EC, plus 6 bytes of name, rounded up to a word,
  // = 0x8F4. Moving the identifier or the name gives kPlacement.
  void TypeLibrary() {
    for (std::uint32_t i = 0; i < 16; ++i)
      Put8(kLibraryId + i, kControlLibrary[i]);
    Text(kLibraryPath, "formsrt.dll");
    Text(kLibraryName, "Forms");
    Address(kTypeLibrary, kLibraryId);
    // This value, the next one and the one at 0x24 come back together as openValues, in field
    // order.
    Put32(kTypeLibrary + 0x08, 6);
    Put32(kTypeLibrary + 0x0C, 9);
    Address(kTypeLibrary + 0x10, kLibraryPath);
    Address(kTypeLibrary + 0x14, kLibraryName);
    Address(kTypeLibrary + 0x18, kWorkSpace + 720);
    Put32(kTypeLibrary + 0x24, 0x00189A10);
  }

  // The tests never resize it, so a span taken from it stays valid and sees later writes.
  std::vector<std::uint8_t> bytes_;
};

// The header defaults to kBase because kHeader is 0. The span does not own its bytes, so the
// SmallImage has to outlive the call; a shorter span plays an image cut short.
WalkResult Walk(std::span<const std::uint8_t> bytes, std::uint32_t header = kBase) {
  return WalkProject(ImageView(bytes, kBase), header);
}

TEST(ProjectWalker, FollowsTheRecordsFromTheHeaderToTheEventTables) {
  SmallImage image;
  image.Put16(kInfo + 0x24 + 10, 'Z');  // behind the path's NUL: no meaning
  WalkResult result = Walk(image.Bytes());
  // The message after << is evaluated on failure only, so std::get<WalkError> does not throw when
  // the walk succeeded.
  ASSERT_TRUE(std::holds_alternative<ProjectView>(result))
      << FormatError(std::get<WalkError>(result));
  const ProjectView& view = std::get<ProjectView>(result);

  EXPECT_EQ(view.header.description, "\xD1\xEE\xEB\xFC\xE2\xE8\xF0\xE0\xED\xF2\x34");
  EXPECT_EQ(view.header.executableName, view.header.description);
  EXPECT_EQ(view.header.helpFile, "");
  EXPECT_EQ(view.header.projectName, "Tarvolk1");
  ASSERT_EQ(view.forms.size(), 1u);
  // Stream and work space are reported as image offsets, while procedureCode and codeEnd are
  // addresses with kBase added.
  EXPECT_EQ(view.forms[0].stream.offset, kStream);
  EXPECT_EQ(view.forms[0].stream.bytes.size(), kStreamLength);
  EXPECT_EQ(view.forms[0].formId.bytes[15], 0xAF);

  EXPECT_EQ(view.info.procedureCode, kBase + kCode + 16);
  EXPECT_EQ(view.info.codeEnd, kBase + kCodeEnd);
  EXPECT_EQ(view.info.workSpace.offset, kWorkSpace);
  EXPECT_EQ(view.info.workSpace.bytes.size(), 2540u);
  EXPECT_EQ(view.info.projectPath, u"*\\A");
  EXPECT_EQ(view.objectTable.projectName, "Tarvolk1");

  ASSERT_EQ(view.objects.size(), 1u);
  const ObjectView& form = view.objects[0];
  EXPECT_EQ(form.name, "Form1");
  EXPECT_EQ(form.optionalInfoAddress, kBase + kOptional);
  ASSERT_EQ(form.formIds.size(), 1u);
  EXPECT_EQ(form.formIds[0].bytes[0], 0x5A);
  EXPECT_EQ(form.eventLinks, std::vector<std::uint32_t>{kBase + kEventEntry + 5});
  ASSERT_EQ(form.controls.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(kRows[i].name);
    const ControlView& control = form.controls[i];
    EXPECT_EQ(control.name, kRows[i].name);
    EXPECT_EQ(control.controlId, kRows[i].id);
    EXPECT_EQ(control.sinkPlace, 52 + 4 * i);
    EXPECT_EQ(control.classId.bytes[0], 0x92 + i);
    EXPECT_EQ(control.eventTableOffset, SmallImage::TableOf(i));
    ASSERT_EQ(control.handlerSlots.size(), kRows[i].events);
    std::uint32_t bound = i == 2 ? kBase + kEventEntry : 0;
    EXPECT_EQ(control.handlerSlots[0], bound);
    for (std::size_t e = 1; e < control.handlerSlots.size(); ++e)
      EXPECT_EQ(control.handlerSlots[e], 0u);
  }
  EXPECT_TRUE(form.controls[1].IsForm());
  // Control looks up by id, not by position: id 1 is the third entry. The form's 0xFFFF gives null
  // although an entry holds it, so callers find the form through IsForm.
  EXPECT_EQ(form.Control(1), &form.controls[2]);
  EXPECT_EQ(form.Control(0xFFFF), nullptr);
  EXPECT_EQ(form.SinkBlockEnd(), 64u);
  EXPECT_EQ(form.objectListAddress, kBase + kObjectList);
  EXPECT_EQ(form.privateValues, (std::array<std::uint32_t, 2>{100, 4}));
}

TEST(ProjectWalker, ReadsTheRecordsThatNoCodeOfTheProgramNames) {
  SmallImage image;
  WalkResult result = Walk(image.Bytes());
  ASSERT_TRUE(std::holds_alternative<ProjectView>(result))
      << FormatError(std::get<WalkError>(result));
  const ProjectView& view = std::get<ProjectView>(result);

  const ComRegistrationView& com = view.comRegistration;
  EXPECT_EQ(com.address, kBase + kCom);
  EXPECT_EQ(com.projectName, "Tarvolk1");
  EXPECT_EQ(com.helpDirectory, "");
  EXPECT_EQ(com.typeLibraryId.bytes[0], 0x5C);
  EXPECT_EQ(com.majorVersion, 1);

  const SecondaryInfoView& secondary = view.secondaryInfo;
  EXPECT_EQ(secondary.address, kBase + kSecondary);
  EXPECT_EQ(secondary.objectList, kBase + kObjectList);
  EXPECT_EQ(secondary.description, "");
  ASSERT_EQ(secondary.classes.size(), 3u);
  for (std::uint32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const ClassView& c = secondary.classes[k];
    EXPECT_EQ(c.address, kBase + kClassList + 12 * k);
    EXPECT_EQ(c.typeLibrary, k == 2 ? 0 : kBase + kTypeLibrary);
    // Holds because the three controls have distinct classes and the class list follows their
    // order.
    EXPECT_EQ(c.classId, view.objects[0].controls[k].classId);
    EXPECT_EQ(c.classWord, kBase + kWorkSpace + 728 + 4 * k);
  }

  const TypeLibraryView& library = view.typeLibrary;
  EXPECT_EQ(library.address, kBase + kTypeLibrary);
  EXPECT_EQ(library.libraryId.bytes[15], 0xB5);
  EXPECT_EQ(library.path, "formsrt.dll");
  EXPECT_EQ(library.shortName, "Forms");
  EXPECT_EQ(library.libraryWord, kBase + kWorkSpace + 720);
  EXPECT_EQ(library.openValues, (std::array<std::uint32_t, 3>{6, 9, 0x00189A10}));
  EXPECT_EQ(view.objectTable.runtimeWord, kBase + kWorkSpace + 44);
  EXPECT_EQ(view.objectTable.secondRuntimeWord, kBase + kWorkSpace + 28);
}

TEST(ProjectWalker, ClassesSharedByControlsGetOneClassRecordEach) {
  SmallImage image;
  image.Address(kControls + 40 + 0x08, kClassIds);  // the form entry now has the picture's class
  // With two distinct classes left, the second record takes over the option array's identifier.
  // The old third record stays in the image but is not read, since the number of classes comes
  // from the control table.
  image.Address(kClassList + 12 + 4, kClassIds + 32);
  image.Put32(kClassList + 12, 0);
  // The words must still end at byte 740, so two classes start at 740 - 8 = 732.
  image.Address(kClassList + 0 + 8, kWorkSpace + 732);
  image.Address(kClassList + 12 + 8, kWorkSpace + 736);
  WalkResult result = Walk(image.Bytes());
  ASSERT_TRUE(std::holds_alternative<ProjectView>(result))
      << FormatError(std::get<WalkError>(result));
  const auto& classes = std::get<ProjectView>(result).secondaryInfo.classes;
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[1].classIdAddress, kBase + kClassIds + 32);
}

struct Damage {
  const char* what;
  std::function<void(SmallImage&)> damage;
  RecordRule rule;
  RecordKind record;
  // Position in the class list or control table, or among records of the same kind. Plain address
  // lists count as one record with index 0, and field then gives the entry's place in the list.
  std::size_t index;
  std::uint32_t field;
  // Image offset of the field itself, not of what it points to: the word of class 1 has index 1,
  // field 0x08 and offset 0x898 + 12 + 8 = 0x8AC.
  std::size_t offset;
};

// Each row breaks one thing; the walker must refuse it at the field that holds the fault.
const Damage kDamages[] = {
    {"signature without '!'", [](SmallImage& i) { i.Put8(kHeader + 3, '?'); },
     RecordRule::kSignature, RecordKind::kProjectHeader, 0, 0, kHeader},
    {"project info beyond the image", [](SmallImage& i) { i.Address(kHeader + 0x30, 0x9000); },
     RecordRule::kAddressOutsideImage, RecordKind::kProjectHeader, 0, 0x30, kHeader + 0x30},
    {"project info below the base", [](SmallImage& i) { i.Put32(kHeader + 0x30, 0x1000); },
     RecordRule::kAddressOutsideImage, RecordKind::kProjectHeader, 0, 0x30, kHeader + 0x30},
    {"project info cut by the image end",
     [](SmallImage& i) { i.Address(kHeader + 0x30, kImageSize - 100); },
     RecordRule::kRecordPastImage, RecordKind::kProjectHeader, 0, 0x30, kHeader + 0x30},
    {"text offset past the header", [](SmallImage& i) { i.Put32(kHeader + 0x60, 156); },
     RecordRule::kTextOffset, RecordKind::kProjectHeader, 0, 0x60, kHeader + 0x60},
    {"last header text without its NUL",
     [](SmallImage& i) { i.Text(kHeader + 145, "Tarvolk1XXX"); }, RecordRule::kUnterminatedText,
     RecordKind::kProjectHeader, 0, 0x64, kHeader + 0x64},
    {"form descriptor size field", [](SmallImage& i) { i.Put32(kDescriptor, 84); },
     RecordRule::kSizeField, RecordKind::kFormDescriptor, 0, 0, kDescriptor},
    {"stream longer than the image", [](SmallImage& i) { i.Put32(kDescriptor + 64, 0x10000); },
     RecordRule::kRecordPastImage, RecordKind::kFormDescriptor, 0, 72, kDescriptor + 72},
    {"form count beyond its list", [](SmallImage& i) { i.Put16(kHeader + 0x44, 2); },
     RecordRule::kAddressOutsideImage, RecordKind::kFormList, 0, 4, kFormList + 4},
    {"project path without a NUL",
     [](SmallImage& i) {
       // Fills the whole path field, 528 bytes or 264 UTF-16 units, so no NUL is left in it.
       for (std::uint32_t at = 0x24; at < 0x234; at += 2)
         i.Put16(kInfo + at, 'A');
     },
     RecordRule::kUnterminatedText, RecordKind::kProjectInfo, 0, 0x24, kInfo + 0x24},
    {"end marker damaged", [](SmallImage& i) { i.Put8(kCodeEnd + 2, 0x90); },
     RecordRule::kCodeMarker, RecordKind::kProjectInfo, 0, 0x10, kInfo + 0x10},
    {"start marker damaged", [](SmallImage& i) { i.Put8(kCode, 0xCC); }, RecordRule::kCodeMarker,
     RecordKind::kProjectInfo, 0, 0x0C, kInfo + 0x0C},
    {"code range ending before its start",
     [](SmallImage& i) {
       // Puts a matching end marker in front of the code range, so the marker bytes pass and the
       // order of the two addresses is what gets refused.
       i.Text(kCode - 8, "\x9E\x9E\x9E\x9E");
       i.Address(kInfo + 0x10, kCode - 8);
     },
     RecordRule::kCodeMarker, RecordKind::kProjectInfo, 0, 0x10, kInfo + 0x10},
    {"thread space before the work space",
     [](SmallImage& i) { i.Address(kInfo + 0x18, kWorkSpace - 4); }, RecordRule::kWorkSpace,
     RecordKind::kProjectInfo, 0, 0x18, kInfo + 0x18},
    {"work space past the image", [](SmallImage& i) { i.Put32(kInfo + 0x14, 0x1000); },
     RecordRule::kRecordPastImage, RecordKind::kProjectInfo, 0, 0x20, kInfo + 0x20},
    {"object count beyond the object array", [](SmallImage& i) { i.Put16(kTable + 0x2A, 2); },
     RecordRule::kAddressOutsideImage, RecordKind::kObjectArray, 0, 4, kObjectArray + 4},
    {"object name outside the image", [](SmallImage& i) { i.Put32(kPublic + 0x18, 0); },
     RecordRule::kAddressOutsideImage, RecordKind::kPublicObjectDescriptor, 0, 0x18,
     kPublic + 0x18},
    {"control table named twice, differently",
     [](SmallImage& i) { i.Address(kOptional + 0x24, kControls + 40); }, RecordRule::kCopyMismatch,
     RecordKind::kOptionalObjectInfo, 0, 0x24, kOptional + 0x24},
    {"control count past the image", [](SmallImage& i) { i.Put32(kOptional + 0x20, 0x01000000); },
     RecordRule::kRecordPastImage, RecordKind::kOptionalObjectInfo, 0, 0x14, kOptional + 0x14},
    {"event count that does not match its table",
     [](SmallImage& i) { i.Put16(kControls + 0x02, 14); }, RecordRule::kCountMismatch,
     RecordKind::kControlEntry, 0, 0x02, kControls + 0x02},
    {"id word and its copy differ", [](SmallImage& i) { i.Put16(kControls + 40 + 0x24, 2); },
     RecordRule::kCopyMismatch, RecordKind::kControlEntry, 1, 0x24, kControls + 40 + 0x24},
    {"two sinks in one place", [](SmallImage& i) { i.Put32(kControls + 80 + 0x04, 52); },
     RecordRule::kSinkPlace, RecordKind::kControlEntry, 2, 0x04, kControls + 80 + 0x04},
    {"sink behind the block", [](SmallImage& i) { i.Put32(kControls + 0x04, 64); },
     RecordRule::kSinkPlace, RecordKind::kControlEntry, 0, 0x04, kControls + 0x04},
    {"sink off its word", [](SmallImage& i) { i.Put32(kControls + 40 + 0x04, 58); },
     RecordRule::kSinkPlace, RecordKind::kControlEntry, 1, 0x04, kControls + 40 + 0x04},
    {"event table of another entry",
     [](SmallImage& i) { i.Address(SmallImage::TableOf(1) + 0x04, kControls); },
     RecordRule::kCopyMismatch, RecordKind::kEventTable, 1, 0x04, SmallImage::TableOf(1) + 0x04},
    {"handler slot outside the image",
     [](SmallImage& i) { i.Put32(SmallImage::TableOf(2) + 0x18, 0x00100000); },
     RecordRule::kAddressOutsideImage, RecordKind::kEventTable, 2, 0x18,
     SmallImage::TableOf(2) + 0x18},
    {"event sink member outside the image",
     [](SmallImage& i) { i.Address(SmallImage::TableOf(0) + 0x14, kImageSize - 2); },
     RecordRule::kRecordPastImage, RecordKind::kEventTable, 0, 0x14, SmallImage::TableOf(0) + 0x14},
    {"event link outside the image", [](SmallImage& i) { i.Put32(kEventLinks, 0xFFFFFFFF); },
     RecordRule::kAddressOutsideImage, RecordKind::kEventLinkArray, 0, 0, kEventLinks},
    {"control name running to the image end",
     [](SmallImage& i) {
       // Four letters take up the last four bytes, so the name meets the image end before a NUL.
       i.Address(kControls + 0x20, kImageSize - 4);
       i.Text(kImageSize - 4, "ABCD");
     },
     RecordRule::kUnterminatedText, RecordKind::kControlEntry, 0, 0x20, kControls + 0x20},

    {"registration data beyond the image", [](SmallImage& i) { i.Address(kHeader + 0x54, 0x9000); },
     RecordRule::kAddressOutsideImage, RecordKind::kProjectHeader, 0, 0x54, kHeader + 0x54},
    {"registration project name elsewhere", [](SmallImage& i) { i.Put32(kCom + 0x04, 49); },
     RecordRule::kTextOffset, RecordKind::kComRegistration, 0, 0x04, kCom + 0x04},
    {"registration help directory elsewhere", [](SmallImage& i) { i.Put32(kCom + 0x08, 0); },
     RecordRule::kTextOffset, RecordKind::kComRegistration, 0, 0x08, kCom + 0x08},
    {"registration project name filling its room",
     [](SmallImage& i) { i.Text(kCom + 48, "Tarvolk1Tarvolk1"); }, RecordRule::kUnterminatedText,
     RecordKind::kComRegistration, 0, 0x04, kCom + 0x04},
    {"stream not directly behind the registration data",
     [](SmallImage& i) { i.Address(kDescriptor + 72, kStream + 4); }, RecordRule::kPlacement,
     RecordKind::kFormDescriptor, 0, 72, kDescriptor + 72},

    {"secondary info below the base", [](SmallImage& i) { i.Put32(kTable + 0x08, 0x100); },
     RecordRule::kAddressOutsideImage, RecordKind::kObjectTable, 0, 0x08, kTable + 0x08},
    {"class list behind the secondary info cut by the image end",
     [](SmallImage& i) { i.Address(kTable + 0x08, kImageSize - 60); }, RecordRule::kRecordPastImage,
     RecordKind::kObjectTable, 0, 0x08, kTable + 0x08},
    {"secondary info naming another object table",
     [](SmallImage& i) { i.Address(kSecondary + 0x04, kInfo); }, RecordRule::kCopyMismatch,
     RecordKind::kSecondaryProjectInfo, 0, 0x04, kSecondary + 0x04},
    {"class records out of the control table's order",
     [](SmallImage& i) {
       // Swaps the first two identifiers. Both addresses are valid, so the order against the
       // control table is the fault, and it shows at class 0.
       i.Address(kClassList + 4, kClassIds + 16);
       i.Address(kClassList + 12 + 4, kClassIds);
     },
     RecordRule::kCopyMismatch, RecordKind::kClassList, 0, 0x04, kClassList + 0x04},
    {"class identifier outside the image",
     [](SmallImage& i) { i.Address(kClassList + 24 + 4, kImageSize - 8); },
     RecordRule::kRecordPastImage, RecordKind::kClassList, 2, 0x04, kClassList + 24 + 0x04},
    {"class words not back to back",
     [](SmallImage& i) { i.Address(kClassList + 12 + 8, kWorkSpace + 724); },
     RecordRule::kWorkSpace, RecordKind::kClassList, 1, 0x08, kClassList + 12 + 0x08},
    {"control tables with one class fewer than the class list",
     [](SmallImage& i) { i.Address(kControls + 80 + 0x08, kClassIds); }, RecordRule::kWorkSpace,
     RecordKind::kClassList, 0, 0x08, kClassList + 0x08},
    {"two type-library references", [](SmallImage& i) { i.Address(kClassList + 12, kSpare); },
     RecordRule::kCopyMismatch, RecordKind::kClassList, 1, 0x00, kClassList + 12},

    {"object list outside the image", [](SmallImage& i) { i.Put32(kSecondary + 0x10, 0); },
     RecordRule::kAddressOutsideImage, RecordKind::kSecondaryProjectInfo, 0, 0x10,
     kSecondary + 0x10},
    {"object list naming another descriptor",
     [](SmallImage& i) { i.Address(kObjectList, kPublic); }, RecordRule::kCopyMismatch,
     RecordKind::kObjectList, 0, 0x00, kObjectList},
    {"object list not ending in 0", [](SmallImage& i) { i.Put32(kObjectList + 4, 1); },
     RecordRule::kFixedValue, RecordKind::kObjectList, 0, 0x04, kObjectList + 4},
    {"private descriptor outside the image",
     [](SmallImage& i) { i.Put32(kObjectInfo + 0x0C, 0xFFFFFFF0); },
     RecordRule::kAddressOutsideImage, RecordKind::kObjectInfo, 0, 0x0C, kObjectInfo + 0x0C},
    {"private descriptor naming another object info",
     [](SmallImage& i) { i.Address(kPrivate + 0x04, kOptional); }, RecordRule::kCopyMismatch,
     RecordKind::kPrivateObjectDescriptor, 0, 0x04, kPrivate + 0x04},
    {"private descriptor's three object lists differ",
     [](SmallImage& i) { i.Address(kPrivate + 0x28, kObjectList + 8); }, RecordRule::kCopyMismatch,
     RecordKind::kPrivateObjectDescriptor, 0, 0x28, kPrivate + 0x28},
    {"private descriptor missing the list's second word",
     [](SmallImage& i) { i.Address(kPrivate + 0x18, kObjectList); }, RecordRule::kCopyMismatch,
     RecordKind::kPrivateObjectDescriptor, 0, 0x18, kPrivate + 0x18},
    {"private descriptor naming another object list",
     [](SmallImage& i) {
       // The four fields move together and still agree with each other, which leaves the secondary
       // info's object list as the one they contradict.
       for (std::uint32_t at : {0x20, 0x24, 0x28})
         i.Address(kPrivate + at, kSpare);
       i.Address(kPrivate + 0x18, kSpare + 4);
     },
     RecordRule::kCopyMismatch, RecordKind::kPrivateObjectDescriptor, 0, 0x20, kPrivate + 0x20},

    {"type-library reference outside the image", [](SmallImage& i) { i.Put32(kClassList, 1); },
     RecordRule::kAddressOutsideImage, RecordKind::kClassList, 0, 0x00, kClassList},
    {"type-library reference of another library", [](SmallImage& i) { i.Put8(kLibraryId + 7, 0); },
     RecordRule::kFixedValue, RecordKind::kTypeLibraryReference, 0, 0x00, kTypeLibrary},
    {"library identifier not in front of the reference",
     [](SmallImage& i) {
       // The copy has the right content, so the identifier passes the value check and its place
       // alone is at fault.
       for (std::uint32_t k = 0; k < 16; ++k)
         i.Put8(kSpare + k, kControlLibrary[k]);
       i.Address(kTypeLibrary, kSpare);
     },
     RecordRule::kPlacement, RecordKind::kTypeLibraryReference, 0, 0x00, kTypeLibrary},
    {"short name not directly in front of the reference",
     [](SmallImage& i) {
       // The moved name is still readable and terminated. The error is expected at 0x10, the
       // path's field, although the changed field is 0x14.
       i.Text(kSpare, "Forms");
       i.Address(kTypeLibrary + 0x14, kSpare);
     },
     RecordRule::kPlacement, RecordKind::kTypeLibraryReference, 0, 0x10, kTypeLibrary + 0x10},
    {"library path running to the image end",
     [](SmallImage& i) {
       // The path takes the last two bytes of the image, leaving no room for a NUL.
       i.Address(kTypeLibrary + 0x10, kImageSize - 2);
       i.Text(kImageSize - 2, "AB");
     },
     RecordRule::kUnterminatedText, RecordKind::kTypeLibraryReference, 0, 0x10,
     kTypeLibrary + 0x10},

    {"work space of another size", [](SmallImage& i) { i.Put32(kInfo + 0x14, 2528); },
     RecordRule::kWorkSpace, RecordKind::kProjectInfo, 0, 0x14, kInfo + 0x14},
    {"thread space off byte 8", [](SmallImage& i) { i.Address(kInfo + 0x18, kWorkSpace + 4); },
     RecordRule::kWorkSpace, RecordKind::kProjectInfo, 0, 0x18, kInfo + 0x18},
    {"object info's thread space elsewhere",
     [](SmallImage& i) { i.Address(kObjectInfo + 0x1C, kWorkSpace + 12); }, RecordRule::kWorkSpace,
     RecordKind::kObjectInfo, 0, 0x1C, kObjectInfo + 0x1C},
    {"object table's word off byte 44",
     [](SmallImage& i) { i.Address(kTable + 0x04, kWorkSpace + 40); }, RecordRule::kWorkSpace,
     RecordKind::kObjectTable, 0, 0x04, kTable + 0x04},
    {"object table's word off byte 28", [](SmallImage& i) { i.Put32(kTable + 0x14, 0); },
     RecordRule::kWorkSpace, RecordKind::kObjectTable, 0, 0x14, kTable + 0x14},
    {"class-object word off byte 740",
     [](SmallImage& i) { i.Address(kOptional + 0x34, kWorkSpace + 744); }, RecordRule::kWorkSpace,
     RecordKind::kOptionalObjectInfo, 0, 0x34, kOptional + 0x34},
    {"control library's word off byte 720",
     [](SmallImage& i) { i.Address(kTypeLibrary + 0x18, kWorkSpace + 716); },
     RecordRule::kWorkSpace, RecordKind::kTypeLibraryReference, 0, 0x18, kTypeLibrary + 0x18},
};

TEST(ProjectWalker, RefusesDamagedRecordsAtTheFieldThatHoldsTheFault) {
  for (const Damage& row : kDamages) {
    SCOPED_TRACE(row.what);
    // A new image per row keeps one damage from reaching the next.
    SmallImage image;
    row.damage(image);
    WalkResult result = Walk(image.Bytes());
    // ASSERT leaves the whole test, so a row the walker accepts keeps the later rows from running.
    // The EXPECT lines below go on after a mismatch and show every field that differs.
    ASSERT_TRUE(std::holds_alternative<WalkError>(result));
    const WalkError& error = std::get<WalkError>(result);
    SCOPED_TRACE(FormatError(error));
    EXPECT_EQ(error.error.rule, row.rule);
    EXPECT_EQ(error.record, row.record);
    EXPECT_EQ(error.index, row.index);
    EXPECT_EQ(error.field, row.field);
    EXPECT_EQ(error.error.offset, row.offset);
  }
}

TEST(ProjectWalker, RefusesAHeaderThatDoesNotFitAndAnImageCutShort) {
  SmallImage image;
  auto bytes = std::span<const std::uint8_t>(image.Bytes());
  // The last 100 bytes cannot hold the 156-byte header. If the walk succeeded, std::get would
  // throw and fail the test.
  auto cut = std::get<WalkError>(Walk(bytes, kBase + kImageSize - 100));
  EXPECT_EQ(cut.error.rule, RecordRule::kRecordPastImage);
  EXPECT_EQ(cut.error.offset, kImageSize - 100);
  // Four bytes below the base: subtracting kBase unchecked would wrap around to a huge offset.
  auto outside = std::get<WalkError>(Walk(bytes, kBase - 4));
  EXPECT_EQ(outside.error.rule, RecordRule::kAddressOutsideImage);

  // Cut inside the project info: refused at the header field that names it, never read past.
  std::copy_n(image.Bytes().begin() + kInfo, 572, image.Bytes().begin() + kSpare);
  // The copy runs from 0x960 to 0xB9C and fits in front of the work space. Naming it here puts the
  // project info late enough for the cut to fall inside it while the header stays whole.
  image.Address(kHeader + 0x30, kSpare);
  // The image now ends at 0x9C4, which also cuts off the work space at 0xC00; the error must still
  // name the header field.
  auto truncated = std::get<WalkError>(Walk(bytes.first(kSpare + 100)));
  EXPECT_EQ(truncated.error.rule, RecordRule::kRecordPastImage);
  EXPECT_EQ(truncated.record, RecordKind::kProjectHeader);
  EXPECT_EQ(truncated.error.offset, kHeader + 0x30);
}

TEST(ProjectWalker, ACountOfZeroReadsNoEntryWhereverItsListWouldLie) {
  SmallImage image;
  // Both counts become zero while their lists get addresses outside the image. The walk must still
  // succeed, so such an address is not to be checked before its count.
  image.Put16(kOptional + 0x28, 0);
  image.Put32(kOptional + 0x30, 0);
  image.Put32(kPublic + 0x1C, 0);
  image.Put32(kPublic + 0x20, 0xFFFFFFFF);
  WalkResult result = Walk(image.Bytes());
  ASSERT_TRUE(std::holds_alternative<ProjectView>(result))
      << FormatError(std::get<WalkError>(result));
  EXPECT_TRUE(std::get<ProjectView>(result).objects.at(0).eventLinks.empty());
}

TEST(ProjectWalker, ReportsInTheOneErrorFormat) {
  SmallImage image;
  image.Put8(kHeader + 3, '?');
  auto error = std::get<WalkError>(Walk(image.Bytes()));
  // rfind with start 0 matches at the beginning alone, so this tests the prefix and leaves the
  // wording after the bracket open.
  EXPECT_EQ(FormatError(error).rfind("image+0x0000: signature (", 0), 0u);
}

}  // namespace
}  // namespace forms::records
