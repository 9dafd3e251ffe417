#pragma once

#include <cstdint>

// Sizes of the project records and byte offsets of the fields that the walker reads.
namespace forms::records::layout {

inline constexpr std::uint32_t kGuidSize = 16;
inline constexpr std::uint32_t kJumpStubSize = 6;

inline constexpr std::uint32_t kHeaderSize = 156;
inline constexpr std::uint32_t kHeaderSignature = 0x00;
inline constexpr std::uint32_t kHeaderRuntimeBuild = 0x04;
inline constexpr std::uint32_t kHeaderRuntimeRevision = 0x22;
inline constexpr std::uint32_t kHeaderLocaleId = 0x24;
inline constexpr std::uint32_t kHeaderSecondLocaleId = 0x28;
inline constexpr std::uint32_t kHeaderStartupProcedure = 0x2C;
inline constexpr std::uint32_t kHeaderProjectInfo = 0x30;
inline constexpr std::uint32_t kHeaderControlClassFlags = 0x34;
inline constexpr std::uint32_t kHeaderThreadFlags = 0x3C;
inline constexpr std::uint32_t kHeaderThreadCount = 0x40;
inline constexpr std::uint32_t kHeaderFormCount = 0x44;
inline constexpr std::uint32_t kHeaderExternalCount = 0x46;
inline constexpr std::uint32_t kHeaderFormList = 0x4C;
inline constexpr std::uint32_t kHeaderComRegistration = 0x54;
inline constexpr std::uint32_t kHeaderDescription = 0x58;
inline constexpr std::uint32_t kHeaderExecutableName = 0x5C;
inline constexpr std::uint32_t kHeaderHelpFile = 0x60;
inline constexpr std::uint32_t kHeaderProjectName = 0x64;
inline constexpr std::uint32_t kHeaderTexts = 0x78;

// The form descriptor's own reader checks its size field; the walker follows its stream start.
inline constexpr std::uint32_t kDescriptorSize = 80;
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
inline constexpr std::uint32_t kInfoProjectPathEnd = 0x234;

// The code range: start marker, filler up to the procedure code, end marker.
inline constexpr std::uint32_t kMarkerSize = 4;
inline constexpr std::uint32_t kCodeLead = 16;
inline constexpr std::uint8_t kStartMarker = 0xE9;
inline constexpr std::uint8_t kEndMarker = 0x9E;

inline constexpr std::uint32_t kObjectTableSize = 84;
inline constexpr std::uint32_t kTableProjectId = 0x18;
inline constexpr std::uint32_t kTableCompileState = 0x28;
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
inline constexpr std::uint32_t kPrivateSize = 64;

// The optional object info stands directly behind the object info.
inline constexpr std::uint32_t kOptionalInfoSize = 64;
inline constexpr std::uint32_t kOptionalFormIdList = 0x0C;
inline constexpr std::uint32_t kOptionalFormIdCount = 0x10;
inline constexpr std::uint32_t kOptionalControlTable = 0x14;
inline constexpr std::uint32_t kOptionalControlCount = 0x20;
inline constexpr std::uint32_t kOptionalControlTableAgain = 0x24;
inline constexpr std::uint32_t kOptionalEventLinkCount = 0x28;
inline constexpr std::uint32_t kOptionalEventLinks = 0x30;
inline constexpr std::uint32_t kOptionalClassObject = 0x34;

inline constexpr std::uint32_t kControlEntrySize = 40;
inline constexpr std::uint32_t kEntryFlags = 0x00;
inline constexpr std::uint32_t kEntryEventCount = 0x02;
inline constexpr std::uint32_t kEntrySinkPlace = 0x04;
inline constexpr std::uint32_t kEntryClassId = 0x08;
inline constexpr std::uint32_t kEntryControlId = 0x0C;
inline constexpr std::uint32_t kEntryEventTable = 0x18;
inline constexpr std::uint32_t kEntryClassValue = 0x1C;
inline constexpr std::uint32_t kEntryName = 0x20;
inline constexpr std::uint32_t kEntryIdAgain = 0x24;

// An event table: a head of six words, then one handler slot per event.
inline constexpr std::uint32_t kEventTableHead = 0x18;
inline constexpr std::uint32_t kEventTableOwner = 0x04;
inline constexpr std::uint32_t kEventTableObjectInfo = 0x08;
inline constexpr std::uint32_t kEventTableSinkMembers = 0x0C;

}  // namespace forms::records::layout
