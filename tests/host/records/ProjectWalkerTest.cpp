#include "records/ProjectWalker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forms::records {
namespace {

constexpr std::uint32_t kBase = 0x00400000;
constexpr std::size_t kImageSize = 0x1200;

// Where the small project lies, as image offsets. Three controls: a picture, the form and an
// option array whose Click is bound; the records are filled by the tables, not by the walker.
constexpr std::uint32_t kHeader = 0x000, kFormList = 0x0A0, kDescriptor = 0x0B0, kStream = 0x100,
                        kStreamLength = 0x20, kInfo = 0x120, kCode = 0x360, kCodeEnd = 0x380,
                        kTable = 0x390, kObjectArray = 0x3F0, kPublic = 0x400, kProcNames = 0x430,
                        kFormName = 0x434, kProjectName = 0x43C, kObjectInfo = 0x450,
                        kOptional = 0x488, kFormIdList = 0x4C8, kFormId = 0x4D0, kPrivate = 0x4E0,
                        kControls = 0x520, kEventLinks = 0x598, kEventTables = 0x5A0,
                        kEventEntry = 0x6E4, kClassIds = 0x700, kNames = 0x730, kStubs = 0x750,
                        kWorkSpace = 0x800;

struct ControlRow {
  const char* name;
  std::uint16_t id;
  std::uint16_t events;
};
constexpr ControlRow kRows[] = {{"Image1", 3, 13}, {"Form", 0xFFFF, 31}, {"Option1", 1, 19}};

class SmallImage {
 public:
  SmallImage() : bytes_(kImageSize) {
    Header();
    Form();
    Info();
    ObjectTable();
    Object();
    Controls();
  }

  void Put8(std::uint32_t at, std::uint8_t v) { bytes_.at(at) = v; }
  void Put16(std::uint32_t at, std::uint16_t v) {
    Put8(at, static_cast<std::uint8_t>(v));
    Put8(at + 1, static_cast<std::uint8_t>(v >> 8));
  }
  void Put32(std::uint32_t at, std::uint32_t v) {
    Put16(at, static_cast<std::uint16_t>(v));
    Put16(at + 2, static_cast<std::uint16_t>(v >> 16));
  }
  void Address(std::uint32_t at, std::uint32_t offset) { Put32(at, kBase + offset); }
  void Text(std::uint32_t at, std::string_view text) {
    for (char c : text)
      Put8(at++, static_cast<std::uint8_t>(c));
  }

  std::vector<std::uint8_t>& Bytes() { return bytes_; }
  static std::uint32_t TableOf(std::size_t i) {
    std::uint32_t at = kEventTables;
    for (std::size_t k = 0; k < i; ++k)
      at += 24 + 4 * kRows[k].events;
    return at;
  }

 private:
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
    for (std::uint32_t i = 0; i < 4; ++i)
      Put32(kHeader + 0x58 + 4 * i, kTextOffsets[i]);
    Text(kHeader + 120, "\xD1\xEE\xEB\xFC\xE2\xE8\xF0\xE0\xED\xF2\x34");
    Text(kHeader + 132, "\xD1\xEE\xEB\xFC\xE2\xE8\xF0\xE0\xED\xF2\x34");
    Text(kHeader + 145, "Tarvolk1");
  }
  static constexpr std::uint32_t kTextOffsets[] = {120, 132, 144, 145};

  void Form() {
    Address(kFormList, kDescriptor);
    Put32(kDescriptor, 80);
    for (std::uint8_t i = 0; i < 16; ++i)
      Put8(kDescriptor + 4 + i, 0xA0 + i);
    Put32(kDescriptor + 64, kStreamLength);
    Address(kDescriptor + 72, kStream);
    Put16(kStream, 0xCCFF);
  }

  void Info() {
    Put32(kInfo, 500);
    Address(kInfo + 0x04, kTable);
    Address(kInfo + 0x0C, kCode);
    Address(kInfo + 0x10, kCodeEnd);
    Put32(kInfo + 0x14, 2532);
    Address(kInfo + 0x18, kWorkSpace + 8);
    Address(kInfo + 0x1C, kStubs);
    Address(kInfo + 0x20, kWorkSpace);
    Text(kInfo + 0x24, std::string("*\0\\\0A\0", 6));
    for (std::uint32_t i = 0; i < 4; ++i)
      Put8(kCode + i, 0xE9), Put8(kCodeEnd + i, 0x9E);
    Put8(kCode + 16, 0xC3);
  }

  void ObjectTable() {
    Address(kTable + 0x04, kWorkSpace + 44);
    Put16(kTable + 0x28, 10);
    for (std::uint32_t at : {0x2A, 0x2C, 0x2E})
      Put16(kTable + at, 1);
    Address(kTable + 0x30, kObjectArray);
    Address(kTable + 0x40, kProjectName);
    Put32(kTable + 0x44, 0x0409);
    Put32(kTable + 0x48, 0x0419);
    Address(kObjectArray, kPublic);
    Text(kProjectName, "Tarvolk1");
  }

  void Object() {
    Address(kPublic, kObjectInfo);
    Address(kPublic + 0x18, kFormName);
    Put32(kPublic + 0x1C, 1);
    Address(kPublic + 0x20, kProcNames);
    Put32(kPublic + 0x28, 0x18083);
    Text(kFormName, "Form1");
    Address(kObjectInfo + 0x0C, kPrivate);
    Address(kOptional + 0x0C, kFormIdList);
    Put32(kOptional + 0x10, 1);
    Address(kOptional + 0x14, kControls);
    Put32(kOptional + 0x20, 3);
    Address(kOptional + 0x24, kControls);
    Put16(kOptional + 0x28, 1);
    Address(kOptional + 0x30, kEventLinks);
    Address(kOptional + 0x34, kWorkSpace + 740);
    Address(kFormIdList, kFormId);
    Put8(kFormId, 0x5A);
    Address(kEventLinks, kEventEntry + 5);
  }

  void Controls() {
    for (std::uint32_t i = 0; i < 3; ++i) {
      std::uint32_t entry = kControls + 40 * i, table = TableOf(i);
      Put16(entry, 0x40);
      Put16(entry + 0x02, kRows[i].events);
      Put32(entry + 0x04, 52 + 4 * i);
      Address(entry + 0x08, kClassIds + 16 * i);
      Put16(entry + 0x0C, kRows[i].id);
      Put16(entry + 0x0E, kRows[i].id == 0xFFFF ? 0xFFFF : 3);
      Address(entry + 0x18, table);
      Put32(entry + 0x1C, 0x1000 + 16 * i);
      Address(entry + 0x20, kNames + 8 * i);
      Put32(entry + 0x24, kRows[i].id | std::uint32_t{kRows[i].id == 0xFFFF ? 0xFFFFu : 3u} << 16);
      Text(kNames + 8 * i, kRows[i].name);
      Put8(kClassIds + 16 * i, static_cast<std::uint8_t>(0x92 + i));
      Address(table + 0x04, kControls + 40 * i);
      Address(table + 0x08, kObjectInfo);
      for (std::uint32_t m = 0; m < 3; ++m)
        Address(table + 0x0C + 4 * m, kStubs + 6 + 6 * m);
    }
    Address(TableOf(2) + 0x18, kEventEntry);
  }

  std::vector<std::uint8_t> bytes_;
};

WalkResult Walk(std::span<const std::uint8_t> bytes, std::uint32_t header = kBase) {
  return WalkProject(ImageView(bytes, kBase), header);
}

TEST(ProjectWalker, FollowsTheRecordsFromTheHeaderToTheEventTables) {
  SmallImage image;
  WalkResult result = Walk(image.Bytes());
  ASSERT_TRUE(std::holds_alternative<ProjectView>(result))
      << FormatError(std::get<WalkError>(result));
  const ProjectView& view = std::get<ProjectView>(result);

  EXPECT_EQ(view.header.description, "\xD1\xEE\xEB\xFC\xE2\xE8\xF0\xE0\xED\xF2\x34");
  EXPECT_EQ(view.header.executableName, view.header.description);
  EXPECT_EQ(view.header.helpFile, "");
  EXPECT_EQ(view.header.projectName, "Tarvolk1");
  ASSERT_EQ(view.forms.size(), 1u);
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
  EXPECT_EQ(form.Control(1), &form.controls[2]);
  EXPECT_EQ(form.Control(0xFFFF), nullptr);
  EXPECT_EQ(form.SinkBlockEnd(), 64u);
}

struct Damage {
  const char* what;
  std::function<void(SmallImage&)> damage;
  RecordRule rule;
  RecordKind record;
  std::size_t index;
  std::uint32_t field;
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
       i.Address(kControls + 0x20, kImageSize - 4);
       i.Text(kImageSize - 4, "ABCD");
     },
     RecordRule::kUnterminatedText, RecordKind::kControlEntry, 0, 0x20, kControls + 0x20},
};

TEST(ProjectWalker, RefusesDamagedRecordsAtTheFieldThatHoldsTheFault) {
  for (const Damage& row : kDamages) {
    SCOPED_TRACE(row.what);
    SmallImage image;
    row.damage(image);
    WalkResult result = Walk(image.Bytes());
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
  auto cut = std::get<WalkError>(Walk(bytes, kBase + kImageSize - 100));
  EXPECT_EQ(cut.error.rule, RecordRule::kRecordPastImage);
  EXPECT_EQ(cut.error.offset, kImageSize - 100);
  auto outside = std::get<WalkError>(Walk(bytes, kBase - 4));
  EXPECT_EQ(outside.error.rule, RecordRule::kAddressOutsideImage);

  // Cut inside the project info: refused at the header field that names it, never read past.
  auto truncated = std::get<WalkError>(Walk(bytes.first(kInfo + 100)));
  EXPECT_EQ(truncated.error.rule, RecordRule::kRecordPastImage);
  EXPECT_EQ(truncated.record, RecordKind::kProjectHeader);
  EXPECT_EQ(truncated.error.offset, kHeader + 0x30);
}

TEST(ProjectWalker, ACountOfZeroReadsNoEntryWhereverItsListWouldLie) {
  SmallImage image;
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
  EXPECT_EQ(FormatError(error).rfind("image+0x0000: signature (", 0), 0u);
}

}  // namespace
}  // namespace forms::records
