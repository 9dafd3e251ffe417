/*
 * Maps the project records so that a field's place is its record's start plus a constant from
 * here. Some records are reached through an address held in another record, while others are found
 * by adding a size to a neighbour's start, so a size constant can also act as a position. The
 * constants carry no field width; the distance to the next known offset bounds how many bytes a
 * read may take. Nothing here ties offsets to sizes at compile time, so a changed number shifts
 * reads silently.
 */
#pragma once

#include <cstdint>

// Sizes of the project records and byte offsets of the fields that the walker reads.
namespace forms::records::layout {

inline constexpr std::uint32_t kGuidSize = 16;
inline constexpr std::uint32_t kJumpStubSize = 6;

inline constexpr std::uint32_t kHeaderSize = 156;
inline constexpr std::uint32_t kHeaderSignature = 0x00;
inline constexpr std::uint32_t kHeaderRuntimeBuild = 0x04;
// Only two bytes lie between this field and the locale id at 0x24, so a four-byte read here would
// take in half of that id.
inline constexpr std::uint32_t kHeaderRuntimeRevision = 0x22;
inline constexpr std::uint32_t kHeaderLocaleId = 0x24;
inline constexpr std::uint32_t kHeaderSecondLocaleId = 0x28;
inline constexpr std::uint32_t kHeaderStartupProcedure = 0x2C;
inline constexpr std::uint32_t kHeaderProjectInfo = 0x30;
inline constexpr std::uint32_t kHeaderControlClassFlags = 0x34;
inline constexpr std::uint32_t kHeaderThreadFlags = 0x3C;
inline constexpr std::uint32_t kHeaderThreadCount = 0x40;
// The form count and the external count are two bytes apart and need 16-bit reads. With 2 forms
// and 1 external, a little-endian 32-bit read at 0x44 would give 0x00010002.
inline constexpr std::uint32_t kHeaderFormCount = 0x44;
inline constexpr std::uint32_t kHeaderExternalCount = 0x46;
inline constexpr std::uint32_t kHeaderFormList = 0x4C;
inline constexpr std::uint32_t kHeaderComRegistration = 0x54;
inline constexpr std::uint32_t kHeaderDescription = 0x58;
inline constexpr std::uint32_t kHeaderExecutableName = 0x5C;
inline constexpr std::uint32_t kHeaderHelpFile = 0x60;
inline constexpr std::uint32_t kHeaderProjectName = 0x64;
// From 0x78 (120) to the header's end at 156 there are 36 bytes, which bounds anything read from
// here as part of the header.
inline constexpr std::uint32_t kHeaderTexts = 0x78;

// The form descriptor's own reader checks its size field; the walker follows its stream start.
inline constexpr std::uint32_t kDescriptorSize = 80;
// The form descriptor reader keeps its own constant for this field, kStreamStartAt, also 72. The
// two must stay equal, or the walker and that reader would take the stream start from different
// bytes.
inline constexpr std::uint32_t kDescriptorStreamStart = 72;

inline constexpr std::uint32_t kInfoSize = 572;
inline constexpr std::uint32_t kInfoVersion = 0x00;
inline constexpr std::uint32_t kInfoObjectTable = 0x04;
inline constexpr std::uint32_t kInfoCodeStart = 0x0C;
inline constexpr std::uint32_t kInfoCodeEnd = 0x10;
inline constexpr std::uint32_t kInfoThreadSpaceSize = 0x14;
inline constexpr std::uint32_t kInfoThreadSpace = 0x18;
inline constexpr std::uint32_t kInfoProcExceptionHandler = 0x1C;
inline constexpr std::uint32_t kInfoWorkSpace = 0x20;
inline constexpr std::uint32_t kInfoProjectPath = 0x24;
// This is the first byte behind the path's room, not a field to read. The room is 0x234 - 0x24 =
// 528 bytes, and the terminator has to fall inside it; 8 bytes of the record follow.
inline constexpr std::uint32_t kInfoProjectPathEnd = 0x234;

// The code range: start marker, filler up to the procedure code, end marker.
inline constexpr std::uint32_t kMarkerSize = 4;
inline constexpr std::uint32_t kCodeLead = 16;
// A marker takes kMarkerSize bytes, but its value is given as a single byte. The start and end
// values are each other's hex digits swapped, which makes them easy to confuse when editing.
inline constexpr std::uint8_t kStartMarker = 0xE9;
inline constexpr std::uint8_t kEndMarker = 0x9E;

inline constexpr std::uint32_t kObjectTableSize = 84;
inline constexpr std::uint32_t kTableRuntimeWord = 0x04;
inline constexpr std::uint32_t kTableSecondaryInfo = 0x08;
inline constexpr std::uint32_t kTableSecondRuntimeWord = 0x14;
inline constexpr std::uint32_t kTableProjectId = 0x18;
inline constexpr std::uint32_t kTableCompileState = 0x28;
// The four fields from 0x28 to 0x2E stand two bytes apart, so each must be read as 16 bits. A
// wider read of the object count at 0x2A would mix in the compiled count at 0x2C.
inline constexpr std::uint32_t kTableObjectCount = 0x2A;
inline constexpr std::uint32_t kTableCompiledCount = 0x2C;
inline constexpr std::uint32_t kTableObjectsInUse = 0x2E;
inline constexpr std::uint32_t kTableObjectArray = 0x30;
inline constexpr std::uint32_t kTableProjectName = 0x40;
inline constexpr std::uint32_t kTableLocaleId = 0x44;
inline constexpr std::uint32_t kTableSecondLocaleId = 0x48;

inline constexpr std::uint32_t kPublicDescriptorSize = 48;
inline constexpr std::uint32_t kPublicObjectInfo = 0x00;
inline constexpr std::uint32_t kPublicName = 0x18;
inline constexpr std::uint32_t kPublicProcedureCount = 0x1C;
inline constexpr std::uint32_t kPublicProcedureNames = 0x20;
inline constexpr std::uint32_t kPublicObjectType = 0x28;

inline constexpr std::uint32_t kObjectInfoSize = 56;
inline constexpr std::uint32_t kObjectInfoPrivate = 0x0C;
inline constexpr std::uint32_t kObjectInfoThreadSpace = 0x1C;

inline constexpr std::uint32_t kPrivateSize = 64;
// The object info and the private descriptor name each other, through 0x0C in one and 0x04 in the
// other. Code that follows both links must stop after one round.
inline constexpr std::uint32_t kPrivateObjectInfo = 0x04;
inline constexpr std::uint32_t kPrivateListSecondWord = 0x18;
// Three neighbouring words, kept as an array so that one loop can treat them alike. The offsets
// count from the private descriptor's start, not from each other.
inline constexpr std::uint32_t kPrivateObjectLists[] = {0x20, 0x24, 0x28};
inline constexpr std::uint32_t kPrivateFirstValue = 0x38;
inline constexpr std::uint32_t kPrivateSecondValue = 0x3C;

// The object list: the private object descriptor's address, then 0.
inline constexpr std::uint32_t kObjectListSize = 8;

// The class list stands directly behind the secondary project info; nothing holds its address.
inline constexpr std::uint32_t kSecondaryInfoSize = 40;
inline constexpr std::uint32_t kSecondaryObjectTable = 0x04;
inline constexpr std::uint32_t kSecondaryObjectList = 0x10;
inline constexpr std::uint32_t kSecondaryDescription = 0x18;
inline constexpr std::uint32_t kSecondaryHelpFile = 0x1C;
inline constexpr std::uint32_t kSecondaryHelpContext = 0x24;
// Class record i starts at 40 + 12 * i from the secondary info's start. For i = 2 that is 64, and
// its kClassWord field is at 72. Changing kSecondaryInfoSize therefore moves the whole list.
inline constexpr std::uint32_t kClassRecordSize = 12;
inline constexpr std::uint32_t kClassTypeLibrary = 0x00;
inline constexpr std::uint32_t kClassId = 0x04;
inline constexpr std::uint32_t kClassWord = 0x08;

// The window definition stream stands directly behind the COM registration data.
inline constexpr std::uint32_t kComSize = 68;
inline constexpr std::uint32_t kComRegistrationInfo = 0x00;
inline constexpr std::uint32_t kComProjectNameOffset = 0x04;
inline constexpr std::uint32_t kComHelpDirectoryOffset = 0x08;
inline constexpr std::uint32_t kComDescriptionOffset = 0x0C;
inline constexpr std::uint32_t kComTypeLibraryId = 0x10;
inline constexpr std::uint32_t kComTypeLibraryLocale = 0x20;
inline constexpr std::uint32_t kComMajorVersion = 0x26;
inline constexpr std::uint32_t kComMinorVersion = 0x28;
// The text itself starts here, whereas kComProjectNameOffset is the place of a field that holds a
// text offset. The name has 16 bytes, NUL included, before the help directory text at 64.
inline constexpr std::uint32_t kComProjectName = 48;
inline constexpr std::uint32_t kComHelpDirectory = 64;

// The library identifier, path and short name stand directly in front of the reference.
inline constexpr std::uint32_t kTypeLibrarySize = 40;
inline constexpr std::uint32_t kTypeLibraryId = 0x00;
inline constexpr std::uint32_t kTypeLibraryFirstValue = 0x08;
inline constexpr std::uint32_t kTypeLibrarySecondValue = 0x0C;
inline constexpr std::uint32_t kTypeLibraryPath = 0x10;
inline constexpr std::uint32_t kTypeLibraryName = 0x14;
inline constexpr std::uint32_t kTypeLibraryWord = 0x18;
inline constexpr std::uint32_t kTypeLibraryLastValue = 0x24;
// The bytes are in stored order and can be compared directly with image bytes. The array bound
// rejects a 17th byte at compile time, but a missing one would silently become zero.
inline constexpr std::uint8_t kControlLibraryId[kGuidSize] = {
    0x2E, 0x3D, 0xFB, 0xFC, 0xFA, 0xA0, 0x68, 0x10, 0xA7, 0x38, 0x08, 0x00, 0x2B, 0x33, 0x71, 0xB5};

// The runtime work space: its size and the bytes of it that the records name.
inline constexpr std::uint32_t kWorkSpaceSize = 2540;
// These five offsets count from the work space's start, not from the record that names the place.
// With a work space at 0x00405000, byte 44 has the address 0x0040502C. Each must stay below
// kWorkSpaceSize.
inline constexpr std::uint32_t kThreadSpaceByte = 8;
inline constexpr std::uint32_t kSecondRuntimeWordByte = 28;
inline constexpr std::uint32_t kRuntimeWordByte = 44;
inline constexpr std::uint32_t kControlLibraryWordByte = 720;
inline constexpr std::uint32_t kClassObjectByte = 740;

// The optional object info stands directly behind the object info.
inline constexpr std::uint32_t kOptionalInfoSize = 64;
inline constexpr std::uint32_t kOptionalFormIdList = 0x0C;
inline constexpr std::uint32_t kOptionalFormIdCount = 0x10;
// Offsets count from the optional info's own start, 56 bytes behind the object info's start, so
// this field is 56 + 20 = 76 bytes into the pair.
inline constexpr std::uint32_t kOptionalControlTable = 0x14;
inline constexpr std::uint32_t kOptionalControlCount = 0x20;
inline constexpr std::uint32_t kOptionalControlTableAgain = 0x24;
inline constexpr std::uint32_t kOptionalEventLinkCount = 0x28;
inline constexpr std::uint32_t kOptionalEventLinks = 0x30;
inline constexpr std::uint32_t kOptionalClassObject = 0x34;

inline constexpr std::uint32_t kControlEntrySize = 40;
inline constexpr std::uint32_t kEntryFlags = 0x00;
// Flags and event count share the entry's first four bytes, two each, so neither may be read as a
// full word.
inline constexpr std::uint32_t kEntryEventCount = 0x02;
inline constexpr std::uint32_t kEntrySinkPlace = 0x04;
inline constexpr std::uint32_t kEntryClassId = 0x08;
inline constexpr std::uint32_t kEntryControlId = 0x0C;
inline constexpr std::uint32_t kEntryEventTable = 0x18;
inline constexpr std::uint32_t kEntryClassValue = 0x1C;
// Entries are 40 bytes apart in the control table: the name field of entry 3 is at 3 * 40 + 32 =
// 152 from the table's start.
inline constexpr std::uint32_t kEntryName = 0x20;
inline constexpr std::uint32_t kEntryIdAgain = 0x24;

// An event table: a head of six words, then one handler slot per event.
inline constexpr std::uint32_t kEventTableHead = 0x18;
// Head fields count from the table's start, and handler slots begin at 24. A table with no events
// still takes the full 24 bytes.
inline constexpr std::uint32_t kEventTableOwner = 0x04;
inline constexpr std::uint32_t kEventTableObjectInfo = 0x08;
inline constexpr std::uint32_t kEventTableSinkMembers = 0x0C;

}  // namespace forms::records::layout
