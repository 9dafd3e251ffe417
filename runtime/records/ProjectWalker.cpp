/*
 * Turns the linked records of a mapped image into one ProjectView, or into a single WalkError for
 * the first rule that a record breaks. The walk starts at the project header and follows addresses
 * from record to record: forms and registration data, project info, object table, objects with
 * their controls, and last the secondary info with its class list. The order matters, as later
 * checks use the forms, the work space address and the control tables that earlier steps stored.
 * Once a fault is kept, no further record can be placed, so the remaining steps run out.
 */
#include "ProjectWalker.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "RecordLayout.h"
#include "bytes/Hex.h"
#include "stream/FormDescriptor.h"

namespace forms::records {
namespace {

using namespace layout;

// A record placed in the image: every one of its bytes is known to be there.
struct Placed {
  RecordKind kind = RecordKind::kProjectHeader;
  std::size_t index = 0;
  std::uint32_t address = 0;
  // The image offset, not the address; a fault reports it plus the field. It is 0 for a target of
  // zero bytes.
  std::size_t offset = 0;
  std::span<const std::uint8_t> bytes;

  // Puts n bytes together lowest first, so bytes 34 12 read as 0x1234 whatever the host's byte
  // order or the record's alignment. Bytes past the record's end count as 0.
  std::uint32_t Little(std::uint32_t at, std::size_t n) const {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < n && at + i < bytes.size(); ++i)
      value |= std::uint32_t{bytes[at + i]} << (8 * i);
    return value;
  }
  std::uint16_t U16(std::uint32_t at) const { return static_cast<std::uint16_t>(Little(at, 2)); }
  std::uint32_t U32(std::uint32_t at) const { return Little(at, 4); }
  // Unlike Little, this copy does not stop at the record's end: the whole identifier must lie
  // inside the record, so callers place the record with room for it.
  Guid GuidAt(std::uint32_t at) const {
    Guid guid;
    std::copy_n(bytes.begin() + at, guid.bytes.size(), guid.bytes.begin());
    return guid;
  }
  // Cuts a piece out of a placed record without asking the image again. Address and offset both
  // move by `at`, so a fault in the piece still points at the right byte. The piece must lie
  // inside this record.
  Placed Part(RecordKind part, std::size_t partIndex, std::uint32_t at, std::size_t size) const {
    return {part, partIndex, address + at, offset + at, bytes.subspan(at, size)};
  }
};

// The entry carries i as its index, so that a fault can name it. The table must have been placed
// with room for more than i entries.
Placed EntryAt(const Placed& table, std::size_t i) {
  auto at = static_cast<std::uint32_t>(i * layout::kControlEntrySize);
  return table.Part(RecordKind::kControlEntry, i, at, layout::kControlEntrySize);
}

// The text up to the first NUL of `room`, or nothing when `room` holds no NUL.
std::optional<std::string> TextIn(std::span<const std::uint8_t> room) {
  // The caller limits the search by the span it passes. A NUL at once gives an empty text, which
  // is not the same as nothing.
  auto nul = std::find(room.begin(), room.end(), 0);
  if (nul == room.end()) return std::nullopt;
  return std::string(room.begin(), nul);
}

// Rounds up to a multiple of 4: 5 becomes 8 and 8 stays 8.
std::uint64_t Align4(std::uint64_t at) {
  return (at + 3) & ~std::uint64_t{3};
}

// Holds the state of one walk. Methods may go on storing fields after a fault, because Run then
// returns the error in place of the view. Nothing resets error_ or workSpace_, so a walker serves
// one Run.
class Walker {
 public:
  explicit Walker(const ImageView& image) : image_(image) {}

  WalkResult Run(std::uint32_t headerAddress) {
    ProjectView view;
    view.imageBase = image_.Base();
    // The header leads, because ReadComRegistration compares against the first form. A method that
    // returns a record does so even if a check inside it failed; the next Follow then yields
    // nothing and the chain ends.
    auto header = PlaceHeader(headerAddress);
    if (header) ReadHeader(*header, view);
    if (header) ReadComRegistration(*header, view);
    auto info = header ? ReadProjectInfo(*header, view.info) : std::nullopt;
    auto table = info ? ReadObjectTable(*info, view) : std::nullopt;
    if (table) ReadSecondaryInfo(*table, view);
    if (error_) return *error_;
    return view;
  }

 private:
  bool Ok() const { return !error_; }

  // Keeps the first fault alone, since later ones may merely follow from it, such as a comparison
  // with a value that was never read. Setting error_ also stops the walk, because PlaceAt refuses
  // from then on.
  void Fail(const Placed& at, std::uint32_t field, RecordRule rule, const std::string& detail) {
    if (error_) return;
    // Kinds reached through a list or table show their index: entry 3 at field 0x0C gives " 3
    // +0x0C: ", a single record gives " +0x0C: ".
    bool repeats = at.kind == RecordKind::kControlEntry || at.kind == RecordKind::kEventTable ||
                   at.kind == RecordKind::kFormDescriptor ||
                   at.kind == RecordKind::kPublicObjectDescriptor ||
                   at.kind == RecordKind::kClassList;
    char place[32];
    if (repeats)
      std::snprintf(place, sizeof place, " %zu +0x%02X: ", at.index, field);
    else
      std::snprintf(place, sizeof place, " +0x%02X: ", field);
    std::string where(RecordName(at.kind));
    where.append(place).append(detail);
    error_ = WalkError{at.kind, at.index, field, {at.offset + field, rule, std::move(where)}};
  }

  // The one step from an address in a record to the bytes it names: the address at `field` of
  // `from` must name `size` bytes inside the image, else the fault is `from`'s field.
  std::optional<Placed> Follow(const Placed& from, std::uint32_t field, RecordKind kind,
                               std::size_t index, std::uint64_t size) {
    std::uint32_t address = from.U32(field);
    return PlaceAt(from, field, address, {kind, index, address, 0, {}}, size);
  }

  std::optional<Placed> PlaceAt(const Placed& from, std::uint32_t field, std::uint32_t address,
                                Placed target, std::uint64_t size) {
    // A fault is charged to the record that holds the address, not to the target. A size of 0
    // succeeds with empty bytes whatever the address, so a list with count 0 may carry an address
    // of 0.
    if (!Ok()) return std::nullopt;
    ImageView::Place place = image_.Resolve(address, size);
    if (!place.ok) {
      Fail(from, field, place.failure,
           Hex(address, 8) + " names " + std::to_string(size) + " bytes of the " +
               std::string(RecordName(target.kind)) + ", " + std::to_string(place.remaining) +
               " remain in the image");
      return std::nullopt;
    }
    target.address = address;
    target.offset = place.offset;
    target.bytes = place.bytes;
    return target;
  }

  // A NUL-terminated text at the address in `field`, which may run to the image's end.
  std::optional<std::string> FollowText(const Placed& from, std::uint32_t field) {
    // Placing one byte tests the address and gives its offset; the room for the text is the rest
    // of the image. In an image of 0x5000 bytes, a text at offset 0x4FF0 has 16 bytes for its
    // characters and NUL.
    auto first = Follow(from, field, from.kind, from.index, 1);
    if (!first) return std::nullopt;
    auto text = TextIn(image_.Resolve(first->address, image_.Size() - first->offset).bytes);
    if (!text) Fail(from, field, RecordRule::kUnterminatedText, "the text runs to the image's end");
    return text;
  }

  // A record that an earlier step placed, by its address, to name it in a fault.
  Placed Named(RecordKind kind, std::size_t index, std::uint32_t address) const {
    // The address must not lie below the image base, as the offset is a plain subtraction. The
    // result has no bytes, so it can name a place in Fail, but its fields read as 0.
    return {kind, index, address, address - image_.Base(), {}};
  }

  // The word at `field` must be `expected`; what it names is said in the fault.
  void CheckWord(const Placed& at, std::uint32_t field, std::uint32_t expected, RecordRule rule,
                 const std::string& what) {
    // The caller is not told of a mismatch; it shows in error_ alone.
    if (at.U32(field) != expected)
      Fail(at, field, rule, Hex(at.U32(field), 8) + " is not " + what + " at " + Hex(expected, 8));
  }

  // The runtime owns the work space byte by byte: a record names exactly its byte there.
  void CheckPlace(const Placed& at, std::uint32_t field, std::uint32_t byte) {
    // Needs workSpace_, so ReadWorkSpace must have run. With the work space at 0x00403000, a
    // record that names byte 44 must hold 0x0040302C.
    CheckWord(at, field, workSpace_ + byte, RecordRule::kWorkSpace,
              "byte " + std::to_string(byte) + " of the work space");
  }

  // A code address that the runtime will call: it must lie inside the image.
  void CheckCode(const Placed& from, std::uint32_t field, std::size_t size) {
    // The placed bytes are dropped, as the call is made for the fault that PlaceAt records. `size`
    // is how much of the code must fit: a whole jump stub, or 1 byte where the length is unknown.
    Follow(from, field, from.kind, from.index, size);
  }

  std::optional<Placed> PlaceHeader(std::uint32_t address) {
    // No record holds the header's address, so Follow has no field to read. The header stands in
    // as its own source, which turns a bad address into a fault at its field 0.
    Placed caller{RecordKind::kProjectHeader, 0, address, 0, {}};
    // Resolved ahead of PlaceAt for the offset alone, so that the fault of a header running past
    // the image's end still points at its start.
    ImageView::Place place = image_.Resolve(address, kHeaderSize);
    caller.offset = place.offset;
    return PlaceAt(caller, 0, address, caller, kHeaderSize);
  }

  void ReadHeader(const Placed& header, ProjectView& view) {
    ProjectHeaderView& out = view.header;
    out.address = header.address;
    std::copy_n(header.bytes.begin(), 4, out.signature.begin());
    // The last character is the one tested; the first three are stored unchecked.
    if (out.signature[3] != '!')
      Fail(header, kHeaderSignature, RecordRule::kSignature, "the fourth character is not '!'");
    out.runtimeBuild = header.U16(kHeaderRuntimeBuild);
    out.runtimeRevision = header.U16(kHeaderRuntimeRevision);
    out.localeId = header.U32(kHeaderLocaleId);
    out.secondLocaleId = header.U32(kHeaderSecondLocaleId);
    out.startupProcedure = header.U32(kHeaderStartupProcedure);
    out.controlClassFlags = header.U32(kHeaderControlClassFlags);
    out.threadFlags = header.U32(kHeaderThreadFlags);
    out.threadCount = header.U32(kHeaderThreadCount);
    out.externalComponentCount = header.U16(kHeaderExternalCount);
    out.comRegistrationData = header.U32(kHeaderComRegistration);
    ReadHeaderTexts(header, out);
    ReadForms(header, view.forms);
  }

  void ReadHeaderTexts(const Placed& header, ProjectHeaderView& out) {
    out.description = HeaderText(header, kHeaderDescription);
    out.executableName = HeaderText(header, kHeaderExecutableName);
    out.helpFile = HeaderText(header, kHeaderHelpFile);
    out.projectName = HeaderText(header, kHeaderProjectName);
  }

  std::string HeaderText(const Placed& header, std::uint32_t field) {
    // The field is an offset from the header's start, not an address. It must point into the text
    // area at the header's tail, and the search for the NUL stops at the header's end.
    std::uint32_t at = header.U32(field);
    if (at < kHeaderTexts || at >= kHeaderSize) {
      Fail(header, field, RecordRule::kTextOffset,
           std::to_string(at) + " lies outside bytes " + std::to_string(kHeaderTexts) + " to " +
               std::to_string(kHeaderSize - 1));
      return {};
    }
    auto text = TextIn(header.bytes.subspan(at));
    if (!text) Fail(header, field, RecordRule::kUnterminatedText, "the text runs past its end");
    return text.value_or("");
  }

  // The runtime reads the window definition stream where the registration data ends.
  void ReadComRegistration(const Placed& header, ProjectView& view) {
    auto com = Follow(header, kHeaderComRegistration, RecordKind::kComRegistration, 0, kComSize);
    if (!com) return;
    ComRegistrationView& out = view.comRegistration;
    out.address = com->address;
    out.registrationInfo = com->U32(kComRegistrationInfo);
    out.descriptionOffset = com->U32(kComDescriptionOffset);
    out.typeLibraryId = com->GuidAt(kComTypeLibraryId);
    out.typeLibraryLocale = com->U32(kComTypeLibraryLocale);
    out.majorVersion = com->U16(kComMajorVersion);
    out.minorVersion = com->U16(kComMinorVersion);
    // Each text has the room up to the next one: the project name up to the help directory, the
    // help directory up to the record's end.
    out.projectName = ComText(*com, kComProjectNameOffset, kComProjectName, kComHelpDirectory);
    out.helpDirectory = ComText(*com, kComHelpDirectoryOffset, kComHelpDirectory, kComSize);
    // Without forms there is no stream to compare. Of several forms, the first is the one whose
    // stream must follow the registration data.
    if (!view.forms.empty()) CheckStreamBehind(view.forms[0], com->address + kComSize);
  }

  void CheckStreamBehind(const FormView& form, std::uint32_t behind) {
    // Charged to the form descriptor, whose stream start disagrees. That record was placed in an
    // earlier step, hence Named.
    if (form.stream.address != behind)
      Fail(Named(RecordKind::kFormDescriptor, 0, form.descriptorAddress), kDescriptorStreamStart,
           RecordRule::kPlacement,
           Hex(form.stream.address, 8) + " is not directly behind the registration data at " +
               Hex(behind, 8));
  }

  std::string ComText(const Placed& com, std::uint32_t field, std::uint32_t at, std::uint32_t end) {
    // The offset must equal the fixed place `at`, whereas a header text may begin anywhere in its
    // area.
    if (com.U32(field) != at) {
      Fail(com, field, RecordRule::kTextOffset,
           std::to_string(com.U32(field)) + " is not the text's place " + std::to_string(at));
      return {};
    }
    auto text = TextIn(com.bytes.subspan(at, end - at));
    if (!text) Fail(com, field, RecordRule::kUnterminatedText, "no NUL before the text's end");
    return text.value_or("");
  }

  void ReadForms(const Placed& header, std::vector<FormView>& forms) {
    std::uint16_t count = header.U16(kHeaderFormCount);
    // Without forms the list address is not read and view.forms stays empty, which users of the
    // first form must allow for.
    if (count == 0) return;
    auto list = Follow(header, kHeaderFormList, RecordKind::kFormList, 0, 4ull * count);
    for (std::uint16_t i = 0; list && i < count && Ok(); ++i) {
      // The list is an array of 4-byte addresses, so entry 2 stands at field +0x08.
      auto descriptor = Follow(*list, 4 * i, RecordKind::kFormDescriptor, i, kDescriptorSize);
      if (descriptor) forms.push_back(ReadForm(*descriptor));
    }
  }

  FormView ReadForm(const Placed& placed) {
    FormView form;
    form.descriptorAddress = placed.address;
    // The reader gets the record's image offset and reports errors as image offsets too; taking
    // placed.offset off again gives the field. An error at 0x1210 in a descriptor at 0x1200
    // becomes field +0x10.
    auto read = stream::ReadFormDescriptor(placed.bytes, placed.offset);
    if (auto* error = std::get_if<stream::StreamError>(&read)) {
      Fail(placed, static_cast<std::uint32_t>(error->offset - placed.offset),
           RecordRule::kSizeField, error->detail);
      return form;
    }
    const auto& descriptor = std::get<stream::FormDescriptor>(read);
    form.formId = descriptor.formId;
    // The length comes from the parsed descriptor and the start from the raw record; resolving
    // both together proves that the whole stream lies in the image.
    if (auto stream = Follow(placed, kDescriptorStreamStart, RecordKind::kFormDescriptor,
                             placed.index, descriptor.streamLength))
      form.stream = {stream->address, stream->offset, stream->bytes};
    return form;
  }

  std::optional<Placed> ReadProjectInfo(const Placed& header, ProjectInfoView& out) {
    auto info = Follow(header, kHeaderProjectInfo, RecordKind::kProjectInfo, 0, kInfoSize);
    if (!info) return std::nullopt;
    out.address = info->address;
    out.version = info->U32(kInfoVersion);
    ReadCodeRange(*info, out);
    // Sets workSpace_, on which the checks of the object table, the object infos and the class
    // list rest, so it must stay ahead of them.
    ReadWorkSpace(*info, out);
    CheckCode(*info, kInfoProcExceptionHandler, kJumpStubSize);
    out.procExceptionHandler = info->U32(kInfoProcExceptionHandler);
    out.projectPath = ProjectPath(*info);
    return info;
  }

  void ReadCodeRange(const Placed& info, ProjectInfoView& out) {
    // The start needs room for its marker and the rest of the lead before the first procedure, the
    // end for its marker alone.
    auto start = Follow(info, kInfoCodeStart, RecordKind::kCodeRange, 0, kCodeLead);
    auto end = Follow(info, kInfoCodeEnd, RecordKind::kCodeRange, 0, kMarkerSize);
    if (!start || !end) return;
    // Start marker, end marker and order are tested in turn. An end marker directly behind the
    // lead is accepted and leaves a range without procedure code.
    if (!IsMarker(start->bytes.first(kMarkerSize), kStartMarker))
      Fail(info, kInfoCodeStart, RecordRule::kCodeMarker, "no start marker E9 E9 E9 E9 there");
    else if (!IsMarker(end->bytes, kEndMarker))
      Fail(info, kInfoCodeEnd, RecordRule::kCodeMarker, "no end marker 9E 9E 9E 9E there");
    else if (end->address < start->address + kCodeLead)
      Fail(info, kInfoCodeEnd, RecordRule::kCodeMarker, "the end lies before the code's start");
    out.codeStart = start->address;
    out.codeEnd = end->address;
    out.procedureCode = start->address + kCodeLead;
  }

  static bool IsMarker(std::span<const std::uint8_t> bytes, std::uint8_t marker) {
    // An empty span would pass, so callers hand over exactly kMarkerSize bytes.
    return std::all_of(bytes.begin(), bytes.end(), [&](std::uint8_t b) { return b == marker; });
  }

  void ReadWorkSpace(const Placed& info, ProjectInfoView& out) {
    out.threadSpaceSize = info.U32(kInfoThreadSpaceSize);
    out.threadSpace = info.U32(kInfoThreadSpace);
    std::uint32_t start = info.U32(kInfoWorkSpace);
    // Must come before the subtraction below, which would wrap to a huge size.
    if (out.threadSpace < start) {
      Fail(info, kInfoThreadSpace, RecordRule::kWorkSpace,
           Hex(out.threadSpace, 8) + " lies before the work space at " + Hex(start, 8));
      return;
    }
    // Formed in 64 bits, so that a large thread space size cannot wrap to a small sum. A work
    // space at 0x403000 and a thread space of 0x200 bytes at 0x403100 give 0x300.
    std::uint64_t size = std::uint64_t{out.threadSpace} - start + out.threadSpaceSize;
    auto space = Follow(info, kInfoWorkSpace, RecordKind::kProjectInfo, 0, size);
    if (!space) return;
    out.workSpace = {space->address, space->offset, space->bytes};
    // Set before CheckPlace, which adds to it. Once the thread space is known to stand at its
    // byte, a wrong total can only come from the size field, so the last fault names that field.
    workSpace_ = space->address;
    CheckPlace(info, kInfoThreadSpace, kThreadSpaceByte);
    if (size != kWorkSpaceSize)
      Fail(info, kInfoThreadSpaceSize, RecordRule::kWorkSpace,
           std::to_string(out.threadSpaceSize) + " makes a work space of " + std::to_string(size) +
               " bytes, not " + std::to_string(kWorkSpaceSize));
  }

  std::u16string ProjectPath(const Placed& info) {
    std::u16string path;
    // Leaves at the first 0 unit and ignores what stands behind it. A buffer without a NUL yields
    // an empty path, not a cut one.
    for (std::uint32_t at = kInfoProjectPath; at < kInfoProjectPathEnd; at += 2) {
      char16_t unit = static_cast<char16_t>(info.U16(at));
      if (unit == 0) return path;
      path += unit;
    }
    Fail(info, kInfoProjectPath, RecordRule::kUnterminatedText, "no NUL in the 264 code units");
    return {};
  }

  std::optional<Placed> ReadObjectTable(const Placed& info, ProjectView& view) {
    auto table = Follow(info, kInfoObjectTable, RecordKind::kObjectTable, 0, kObjectTableSize);
    if (!table) return std::nullopt;
    ObjectTableView& out = view.objectTable;
    out.address = table->address;
    out.projectId = table->GuidAt(kTableProjectId);
    out.compileState = table->U16(kTableCompileState);
    out.objectCount = table->U16(kTableObjectCount);
    out.compiledObjectCount = table->U16(kTableCompiledCount);
    out.objectsInUse = table->U16(kTableObjectsInUse);
    out.localeId = table->U32(kTableLocaleId);
    out.secondLocaleId = table->U32(kTableSecondLocaleId);
    out.projectName = FollowText(*table, kTableProjectName).value_or("");
    out.runtimeWord = table->U32(kTableRuntimeWord);
    out.secondRuntimeWord = table->U32(kTableSecondRuntimeWord);
    CheckPlace(*table, kTableRuntimeWord, kRuntimeWordByte);
    CheckPlace(*table, kTableSecondRuntimeWord, kSecondRuntimeWordByte);
    ReadObjects(*table, out.objectCount, view.objects);
    return table;
  }

  void ReadObjects(const Placed& table, std::uint16_t count, std::vector<ObjectView>& objects) {
    if (count == 0) return;
    auto array = Follow(table, kTableObjectArray, RecordKind::kObjectArray, 0, 4ull * count);
    for (std::uint16_t i = 0; array && i < count && Ok(); ++i) {
      auto descriptor =
          Follow(*array, 4 * i, RecordKind::kPublicObjectDescriptor, i, kPublicDescriptorSize);
      // The descriptor carries index i, so a fault in its fields says which object it belongs to.
      if (descriptor) objects.push_back(ReadObject(*descriptor));
    }
  }

  ObjectView ReadObject(const Placed& descriptor) {
    ObjectView object;
    object.publicDescriptorAddress = descriptor.address;
    object.name = FollowText(descriptor, kPublicName).value_or("");
    object.procedureCount = descriptor.U32(kPublicProcedureCount);
    // Tests that the array lies in the image and keeps nothing of it. The size is formed in 64
    // bits: 0x40000000 names would come out as 0 bytes in 32 bits and pass.
    Follow(descriptor, kPublicProcedureNames, RecordKind::kProcedureNames, 0,
           4ull * object.procedureCount);
    object.objectType = descriptor.U32(kPublicObjectType);
    // The optional info stands directly behind the object info, so one address and one range cover
    // both, and Part cuts them apart.
    auto infos = Follow(descriptor, kPublicObjectInfo, RecordKind::kObjectInfo, descriptor.index,
                        kObjectInfoSize + kOptionalInfoSize);
    if (!infos) return object;
    Placed info = infos->Part(RecordKind::kObjectInfo, 0, 0, kObjectInfoSize);
    Placed optional =
        infos->Part(RecordKind::kOptionalObjectInfo, 0, kObjectInfoSize, kOptionalInfoSize);
    // Goes first, because it stores the object info address that ReadControls passes on as the
    // owner each event table must name.
    ReadObjectInfo(info, object);
    ReadOptionalInfo(optional, object);
    return object;
  }

  void ReadObjectInfo(const Placed& info, ObjectView& object) {
    object.objectInfoAddress = info.address;
    CheckPlace(info, kObjectInfoThreadSpace, kThreadSpaceByte);
    auto priv =
        Follow(info, kObjectInfoPrivate, RecordKind::kPrivateObjectDescriptor, 0, kPrivateSize);
    if (!priv) return;
    object.privateDescriptorAddress = priv->address;
    // The private descriptor must point back to the object info that led here, which shows that
    // the two belong together.
    CheckWord(*priv, kPrivateObjectInfo, info.address, RecordRule::kCopyMismatch,
              "the object info");
    // The first field sets the value that the others must repeat; the loop also compares it with
    // itself, which holds. Whether it really names the object list is settled later, in
    // ReadObjectList.
    object.objectListAddress = priv->U32(kPrivateObjectLists[0]);
    for (std::uint32_t field : kPrivateObjectLists)
      CheckWord(*priv, field, object.objectListAddress, RecordRule::kCopyMismatch,
                "the object list that +0x20 names");
    CheckWord(*priv, kPrivateListSecondWord, object.objectListAddress + 4,
              RecordRule::kCopyMismatch, "the object list's second word");
    object.privateValues = {priv->U32(kPrivateFirstValue), priv->U32(kPrivateSecondValue)};
  }

  void ReadOptionalInfo(const Placed& optional, ObjectView& object) {
    object.optionalInfoAddress = optional.address;
    object.classObjectWord = optional.U32(kOptionalClassObject);
    CheckPlace(optional, kOptionalClassObject, kClassObjectByte);
    object.formIds = FormIds(optional);
    // The table's address is stored twice, and ReadControls follows the copy at +0x14 alone, so a
    // difference would otherwise go unnoticed.
    if (optional.U32(kOptionalControlTableAgain) != optional.U32(kOptionalControlTable))
      Fail(optional, kOptionalControlTableAgain, RecordRule::kCopyMismatch,
           "names another control table than +0x14");
    ReadControls(optional, object);
    object.eventLinks = EventLinks(optional);
  }

  std::vector<Guid> FormIds(const Placed& optional) {
    std::vector<Guid> ids;
    // Two steps lead to an identifier: the list holds addresses, and each address names the bytes.
    // Placing the whole list first bounds the 32-bit count by the image's size before the loop
    // runs.
    std::uint32_t count = optional.U32(kOptionalFormIdCount);
    auto list =
        Follow(optional, kOptionalFormIdList, RecordKind::kOptionalObjectInfo, 0, 4ull * count);
    for (std::uint32_t i = 0; list && i < count && Ok(); ++i)
      if (auto id = Follow(*list, 4 * i, RecordKind::kOptionalObjectInfo, 0, kGuidSize))
        ids.push_back(id->GuidAt(0));
    return ids;
  }

  std::vector<std::uint32_t> EventLinks(const Placed& optional) {
    std::vector<std::uint32_t> links;
    std::uint16_t count = optional.U16(kOptionalEventLinkCount);
    auto array =
        Follow(optional, kOptionalEventLinks, RecordKind::kEventLinkArray, 0, 4ull * count);
    for (std::uint16_t i = 0; array && i < count && Ok(); ++i) {
      // A link of 0 gets no exemption here, unlike an empty handler slot in an event table.
      CheckCode(*array, 4 * i, 1);
      links.push_back(array->U32(4 * i));
    }
    return links;
  }

  void ReadControls(const Placed& optional, ObjectView& object) {
    std::uint32_t count = optional.U32(kOptionalControlCount);
    // The table is placed whole before an entry is read, so a count too large for the image fails
    // here and not midway.
    auto table = Follow(optional, kOptionalControlTable, RecordKind::kControlEntry, 0,
                        std::uint64_t{kControlEntrySize} * count);
    if (!table) return;
    object.controlTableAddress = table->address;
    for (std::uint32_t i = 0; i < count && Ok(); ++i)
      object.controls.push_back(ReadControl(EntryAt(*table, i), object.objectInfoAddress));
    // Both checks compare entries with one another and so need the complete list. After a fault
    // the list may be short, but then Ok() keeps their loops from running.
    CheckTablesBackToBack(*table, object.controls);
    CheckSinkPlaces(*table, object.controls);
  }

  ControlView ReadControl(const Placed& entry, std::uint32_t objectInfo) {
    ControlView control;
    control.entryAddress = entry.address;
    control.flags = entry.U16(kEntryFlags);
    control.eventCount = entry.U16(kEntryEventCount);
    control.sinkPlace = entry.U32(kEntrySinkPlace);
    control.classIdAddress = entry.U32(kEntryClassId);
    if (auto id = Follow(entry, kEntryClassId, RecordKind::kControlEntry, entry.index, kGuidSize))
      control.classId = id->GuidAt(0);
    control.controlId = entry.U16(kEntryControlId);
    // The id is kept as 16 bits, but whole 32-bit words are compared, so a difference in the upper
    // halves is a fault too.
    if (entry.U32(kEntryIdAgain) != entry.U32(kEntryControlId))
      Fail(entry, kEntryIdAgain, RecordRule::kCopyMismatch, "differs from the id word at +0x0C");
    control.classValue = entry.U32(kEntryClassValue);
    control.name = FollowText(entry, kEntryName).value_or("");
    ReadEventTable(entry, objectInfo, control);
    return control;
  }

  void ReadEventTable(const Placed& entry, std::uint32_t objectInfo, ControlView& control) {
    // The size rests on the entry's own event count. A count that runs past the image fails here;
    // one that merely reaches into the next table is left to CheckTablesBackToBack.
    auto table = Follow(entry, kEntryEventTable, RecordKind::kEventTable, entry.index,
                        kEventTableHead + 4ull * control.eventCount);
    if (!table) return;
    control.eventTableAddress = table->address;
    control.eventTableOffset = table->offset;
    // The table names its control entry and its object info; a mismatch shows that the entry's
    // address leads to a table that belongs elsewhere.
    CheckOwner(*table, kEventTableOwner, entry.address, "its control entry");
    CheckOwner(*table, kEventTableObjectInfo, objectInfo, "the object info");
    for (std::size_t m = 0; m < control.sinkMembers.size(); ++m) {
      std::uint32_t field = kEventTableSinkMembers + 4 * static_cast<std::uint32_t>(m);
      CheckCode(*table, field, kJumpStubSize);
      control.sinkMembers[m] = table->U32(field);
    }
    for (std::uint32_t e = 0; e < control.eventCount; ++e) {
      std::uint32_t slot = table->U32(kEventTableHead + 4 * e);
      // A 0 skips the check but is still pushed, so that handlerSlots stays indexed by event
      // number.
      if (slot != 0) CheckCode(*table, kEventTableHead + 4 * e, 1);
      control.handlerSlots.push_back(slot);
    }
  }

  void CheckOwner(const Placed& table, std::uint32_t field, std::uint32_t owner, const char* what) {
    CheckWord(table, field, owner, RecordRule::kCopyMismatch, what);
  }

  // The event tables stand back to back in control-table order, so an event count that does
  // not match its table would make the runtime call the next table's words as handlers.
  void CheckTablesBackToBack(const Placed& table, const std::vector<ControlView>& controls) {
    // Adding 1 to i keeps an empty list from wrapping, as size() - 1 would. The last table has no
    // successor, so its count is not tested here.
    for (std::size_t i = 0; i + 1 < controls.size() && Ok(); ++i) {
      // A table with 3 slots ends 12 bytes past its head, and the next must begin exactly there,
      // without a gap.
      std::uint64_t end = std::uint64_t{controls[i].eventTableAddress} + kEventTableHead +
                          4ull * controls[i].eventCount;
      if (end != controls[i + 1].eventTableAddress)
        Fail(EntryAt(table, i), kEntryEventCount, RecordRule::kCountMismatch,
             std::to_string(controls[i].eventCount) + " slots end at " + Hex(end, 8) +
                 ", the next event table begins at " + Hex(controls[i + 1].eventTableAddress, 8));
    }
  }

  // Each sink is one word of the form instance from byte 52 on, one per entry, none shared.
  void CheckSinkPlaces(const Placed& table, const std::vector<ControlView>& controls) {
    // Unique, aligned places in a block of as many words as entries fill it without gaps, in
    // whatever order they come. Three entries give an end of 64 and the places 52, 56 and 60, the
    // last being slot 2.
    std::uint32_t end =
        ObjectView::kFirstSinkPlace + 4 * static_cast<std::uint32_t>(controls.size());
    std::vector<bool> taken(controls.size());
    for (std::size_t i = 0; i < controls.size() && Ok(); ++i) {
      std::uint32_t place = controls[i].sinkPlace;
      bool inBlock = place >= ObjectView::kFirstSinkPlace && place < end && place % 4 == 0;
      // Computed only for a place inside the block: for a smaller one the subtraction would wrap
      // and index far past `taken`.
      std::size_t slot = inBlock ? (place - ObjectView::kFirstSinkPlace) / 4 : 0;
      if (inBlock && !taken[slot]) {
        taken[slot] = true;
        continue;
      }
      Fail(EntryAt(table, i), kEntrySinkPlace, RecordRule::kSinkPlace,
           std::to_string(place) +
               (inBlock ? " is taken by an earlier entry"
                        : " is not a word of bytes 52 to " + std::to_string(end - 1)));
    }
  }

  // The secondary project info; the class list behind it has one record per control class.
  void ReadSecondaryInfo(const Placed& table, ProjectView& view) {
    // The list's length is not read from a record but follows from the control tables, so the
    // objects must have been read before.
    std::vector<Guid> classes = ClassesInOrder(view.objects);
    // Info and list are placed as one range, because the list is found by its position behind the
    // info and not by an address.
    auto both = Follow(table, kTableSecondaryInfo, RecordKind::kSecondaryProjectInfo, 0,
                       kSecondaryInfoSize + std::uint64_t{kClassRecordSize} * classes.size());
    if (!both) return;
    Placed secondary = both->Part(RecordKind::kSecondaryProjectInfo, 0, 0, kSecondaryInfoSize);
    SecondaryInfoView& out = view.secondaryInfo;
    out.address = secondary.address;
    CheckWord(secondary, kSecondaryObjectTable, table.address, RecordRule::kCopyMismatch,
              "the object table");
    out.objectList = secondary.U32(kSecondaryObjectList);
    out.description = OptionalText(secondary, kSecondaryDescription);
    out.helpFile = OptionalText(secondary, kSecondaryHelpFile);
    out.helpContext = secondary.U32(kSecondaryHelpContext);
    ReadObjectList(secondary, view.objects);
    for (std::size_t k = 0; k < classes.size() && Ok(); ++k) {
      auto at = static_cast<std::uint32_t>(kSecondaryInfoSize + k * kClassRecordSize);
      Placed record = both->Part(RecordKind::kClassList, k, at, kClassRecordSize);
      out.classes.push_back(ReadClass(record, classes[k], view));
    }
    CheckClassWords(*both, out.classes, view.objects);
  }

  // The distinct control classes of the control tables, in the order they first occur.
  static std::vector<Guid> ClassesInOrder(const std::vector<ObjectView>& objects) {
    // Controls of classes A, B, A, C give A, B, C. The order matters, because ReadSecondaryInfo
    // matches record k with class k. The form's own entry takes part like the others.
    std::vector<Guid> classes;
    for (const ObjectView& object : objects)
      for (const ControlView& control : object.controls)
        if (std::find(classes.begin(), classes.end(), control.classId) == classes.end())
          classes.push_back(control.classId);
    return classes;
  }

  std::string OptionalText(const Placed& from, std::uint32_t field) {
    // An address of 0 stands for no text; FollowText would try to resolve it.
    return from.U32(field) == 0 ? std::string() : FollowText(from, field).value_or("");
  }

  // The object list names the private object descriptor, which names the list in turn.
  void ReadObjectList(const Placed& secondary, const std::vector<ObjectView>& objects) {
    auto list =
        Follow(secondary, kSecondaryObjectList, RecordKind::kObjectList, 0, kObjectListSize);
    // The list must lie in the image even without objects. Its content is compared with the first
    // object alone.
    if (!list || objects.empty()) return;
    const ObjectView& object = objects[0];
    CheckWord(*list, 0, object.privateDescriptorAddress, RecordRule::kCopyMismatch,
              "the private object descriptor");
    if (list->U32(4) != 0)
      Fail(*list, 4, RecordRule::kFixedValue, Hex(list->U32(4), 8) + " where the list ends in 0");
    // Tests the link in the other direction. The private descriptor's bytes were not kept, so
    // Named rebuilds its place from the stored address.
    if (object.objectListAddress != list->address)
      Fail(
          Named(RecordKind::kPrivateObjectDescriptor, 0, object.privateDescriptorAddress),
          kPrivateObjectLists[0], RecordRule::kCopyMismatch,
          Hex(object.objectListAddress, 8) + " is not the object list at " + Hex(list->address, 8));
  }

  ClassView ReadClass(const Placed& record, const Guid& expected, ProjectView& view) {
    ClassView out;
    out.address = record.address;
    out.typeLibrary = record.U32(kClassTypeLibrary);
    out.classIdAddress = record.U32(kClassId);
    out.classWord = record.U32(kClassWord);
    if (auto id = Follow(record, kClassId, RecordKind::kClassList, record.index, kGuidSize))
      out.classId = id->GuidAt(0);
    // `expected` has the same rank in the control tables, so a missing or swapped record shows
    // here. Ok() avoids building a message from an identifier that could not be read.
    if (Ok() && out.classId != expected)
      Fail(record, kClassId, RecordRule::kCopyMismatch,
           out.classId.ToString() + " is not the control tables' class " + expected.ToString());
    if (out.typeLibrary == 0) return out;
    // An address of 0 in the view marks that no library has been read yet. The first record with a
    // reference reads it, and later ones must name the same, so a project has at most one.
    if (view.typeLibrary.address == 0)
      ReadTypeLibrary(record, view.typeLibrary);
    else
      CheckWord(record, kClassTypeLibrary, view.typeLibrary.address, RecordRule::kCopyMismatch,
                "the type-library reference of an earlier class");
    return out;
  }

  // The class words stand back to back in class-list order; the form's class-object word
  // follows them.
  void CheckClassWords(const Placed& list, const std::vector<ClassView>& classes,
                       const std::vector<ObjectView>& objects) {
    if (objects.empty()) return;
    // Counts back one word per class from the class-object word, whose own place ReadOptionalInfo
    // checked. Were that word at byte 60, three classes would need bytes 48, 52 and 56.
    std::uint32_t next =
        objects[0].classObjectWord - 4 * static_cast<std::uint32_t>(classes.size());
    // `next` is an absolute address, while CheckPlace takes a byte of the work space. `list`
    // includes the secondary info in front, so record k begins kSecondaryInfoSize further in.
    for (std::size_t k = 0; k < classes.size() && Ok(); ++k, next += 4)
      CheckPlace(list.Part(RecordKind::kClassList, k,
                           static_cast<std::uint32_t>(kSecondaryInfoSize + k * kClassRecordSize),
                           kClassRecordSize),
                 kClassWord, next - workSpace_);
  }

  void ReadTypeLibrary(const Placed& record, TypeLibraryView& out) {
    auto lib =
        Follow(record, kClassTypeLibrary, RecordKind::kTypeLibraryReference, 0, kTypeLibrarySize);
    if (!lib) return;
    out.address = lib->address;
    auto id = Follow(*lib, kTypeLibraryId, RecordKind::kTypeLibraryReference, 0, kGuidSize);
    if (id) out.libraryId = id->GuidAt(0);
    // The identifier is fixed: a well-formed reference to another library is a fault too. `id` is
    // empty after a failed Follow and must be tested before use.
    if (id && !std::equal(id->bytes.begin(), id->bytes.end(), std::begin(kControlLibraryId)))
      Fail(*lib, kTypeLibraryId, RecordRule::kFixedValue,
           out.libraryId.ToString() + " is not the control library's identifier");
    out.path = FollowText(*lib, kTypeLibraryPath).value_or("");
    out.shortName = FollowText(*lib, kTypeLibraryName).value_or("");
    out.libraryWord = lib->U32(kTypeLibraryWord);
    CheckPlace(*lib, kTypeLibraryWord, kControlLibraryWordByte);
    out.openValues = {lib->U32(kTypeLibraryFirstValue), lib->U32(kTypeLibrarySecondValue),
                      lib->U32(kTypeLibraryLastValue)};
    // Comes last, because it measures the two texts read above.
    CheckInFront(*lib, out);
  }

  // Identifier, path and short name stand back to back in front of the reference; the path may
  // be zero-filled to a word, the short name is.
  void CheckInFront(const Placed& lib, const TypeLibraryView& out) {
    // 64-bit sums keep an end from wrapping. With the identifier at 0x401000, the path must begin
    // at 0x401010. Nine characters and the NUL end at 0x40101A, so the name may begin from there
    // up to 0x40101C. Five characters and the NUL from 0x40101C end at 0x401022, rounded up to
    // 0x401024, where the reference must stand.
    std::uint64_t path = lib.U32(kTypeLibraryPath), name = lib.U32(kTypeLibraryName);
    std::uint64_t pathEnd = path + out.path.size() + 1;
    if (std::uint64_t{lib.U32(kTypeLibraryId)} + kGuidSize != path)
      Fail(lib, kTypeLibraryId, RecordRule::kPlacement, "the identifier does not end at the path");
    else if (name < pathEnd || name > Align4(pathEnd))
      Fail(lib, kTypeLibraryPath, RecordRule::kPlacement, "the path does not end at the name");
    else if (Align4(name + out.shortName.size() + 1) != lib.address)
      Fail(lib, kTypeLibraryName, RecordRule::kPlacement, "the name does not end at the record");
  }

  const ImageView& image_;
  // 0 until ReadWorkSpace has placed the work space.
  std::uint32_t workSpace_ = 0;
  std::optional<WalkError> error_;
};

}  // namespace

// The walker lives for this call alone. The view holds copies of texts and identifiers, but its
// stream and work space spans point into the image's bytes, which must outlive it.
WalkResult WalkProject(const ImageView& image, std::uint32_t projectHeader) {
  return Walker(image).Run(projectHeader);
}

}  // namespace forms::records
