#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bytes/Guid.h"

namespace forms::records {

// A run of image bytes with the address it starts at and its image offset (address - base).
struct ImageSpan {
  std::uint32_t address = 0;
  std::size_t offset = 0;
  std::span<const std::uint8_t> bytes;
};

struct ProjectHeaderView {
  std::uint32_t address = 0;
  std::array<char, 4> signature{};
  std::uint16_t runtimeBuild = 0;
  std::uint16_t runtimeRevision = 0;
  std::uint32_t localeId = 0;
  std::uint32_t secondLocaleId = 0;
  std::uint32_t startupProcedure = 0;  // 0: the start-up object is the first form
  std::uint32_t controlClassFlags = 0;
  std::uint32_t threadFlags = 0;
  std::uint32_t threadCount = 0;
  std::uint16_t externalComponentCount = 0;
  std::uint32_t comRegistrationData = 0;
  // The texts as stored, without their NUL; description and executable name are Windows-1251.
  std::string description;
  std::string executableName;
  std::string helpFile;
  std::string projectName;
};

// One entry of the list of form descriptors.
struct FormView {
  std::uint32_t descriptorAddress = 0;
  Guid formId;
  ImageSpan stream;  // the window definition stream: stream start, stream length bytes
};

struct ProjectInfoView {
  std::uint32_t address = 0;
  std::uint32_t version = 0;
  std::uint32_t codeStart = 0;             // the start marker
  std::uint32_t codeEnd = 0;               // the end marker; the range ends 4 bytes behind it
  std::uint32_t procedureCode = 0;         // 16 bytes behind the start marker
  std::uint32_t procExceptionHandler = 0;  // the import stub the procedures' frames name too
  ImageSpan workSpace;                     // byte 0 to the end of the thread space
  std::uint32_t threadSpace = 0;
  std::uint32_t threadSpaceSize = 0;
  std::u16string projectPath;  // up to the first NUL of the project path buffer
};

struct ObjectTableView {
  std::uint32_t address = 0;
  Guid projectId;
  std::uint16_t compileState = 0;
  std::uint16_t objectCount = 0;
  std::uint16_t compiledObjectCount = 0;
  std::uint16_t objectsInUse = 0;
  std::uint32_t localeId = 0;
  std::uint32_t secondLocaleId = 0;
  std::string projectName;
  std::uint32_t runtimeWord = 0;        // +0x04: byte 44 of the work space
  std::uint32_t secondRuntimeWord = 0;  // +0x14: byte 28 of the work space
};

// One record of the class list: a control class, in the order the classes first occur in the
// control tables.
struct ClassView {
  std::uint32_t address = 0;
  std::uint32_t typeLibrary = 0;  // the type-library reference, or 0 where the record holds none
  std::uint32_t classIdAddress = 0;
  Guid classId;
  std::uint32_t classWord = 0;  // the class's word in the work space
};

// The secondary project info with the class list that stands directly behind it.
struct SecondaryInfoView {
  std::uint32_t address = 0;
  std::uint32_t objectList = 0;
  std::string description;  // empty where the address is 0: none
  std::string helpFile;
  std::uint32_t helpContext = 0;
  std::vector<ClassView> classes;
};

struct ComRegistrationView {
  std::uint32_t address = 0;
  std::uint32_t registrationInfo = 0;   // an offset; 0: none
  std::uint32_t descriptionOffset = 0;  // 0: none
  Guid typeLibraryId;
  std::uint32_t typeLibraryLocale = 0;
  std::uint16_t majorVersion = 0;
  std::uint16_t minorVersion = 0;
  std::string projectName;
  std::string helpDirectory;
};

// The reference to the library that defines the control classes.
struct TypeLibraryView {
  std::uint32_t address = 0;  // 0: no class record names one
  Guid libraryId;
  std::string path;
  std::string shortName;
  std::uint32_t libraryWord = 0;              // the control library's word in the work space
  std::array<std::uint32_t, 3> openValues{};  // +0x08, +0x0C and +0x24, stored without meaning
};

// One control entry with its event table: what the runtime needs to raise the control's events.
struct ControlView {
  static constexpr std::uint16_t kNoControlId = 0xFFFF;  // the form's own entry

  std::uint32_t entryAddress = 0;
  std::uint16_t flags = 0;
  std::uint16_t eventCount = 0;  // also the event table's number of handler slots
  std::uint32_t sinkPlace = 0;   // byte offset of the event sink in the form instance
  std::uint32_t classIdAddress = 0;
  Guid classId;
  std::uint16_t controlId = 0;  // kNoControlId for the form itself
  std::uint32_t classValue = 0;
  std::string name;
  std::uint32_t eventTableAddress = 0;
  std::size_t eventTableOffset = 0;  // image offset of the event table
  // The event sink's query interface, add reference and release: import stubs, in this order.
  std::array<std::uint32_t, 3> sinkMembers{};
  std::vector<std::uint32_t> handlerSlots;  // eventCount slots; 0 where the event has no handler

  bool IsForm() const { return controlId == kNoControlId; }
};

// An object of the project with the binding records that its object infos lead to.
struct ObjectView {
  std::uint32_t publicDescriptorAddress = 0;
  std::uint32_t objectInfoAddress = 0;
  std::uint32_t optionalInfoAddress = 0;
  std::uint32_t privateDescriptorAddress = 0;
  std::uint32_t objectListAddress = 0;           // as the private object descriptor names it
  std::array<std::uint32_t, 2> privateValues{};  // its last two words, stored without meaning
  std::string name;
  std::uint32_t procedureCount = 0;
  std::uint32_t objectType = 0;
  std::vector<Guid> formIds;  // from the form identifier list
  std::uint32_t controlTableAddress = 0;
  std::vector<ControlView> controls;      // in control-table order
  std::vector<std::uint32_t> eventLinks;  // code addresses of the event link array
  std::uint32_t classObjectWord = 0;      // the form's class-object word in the work space

  // The entry of control id `id`, or nullptr; the form's own entry has none.
  const ControlView* Control(std::uint16_t id) const;
  // The bytes of the form instance that its event sinks fill: from the first place on.
  static constexpr std::uint32_t kFirstSinkPlace = 52;
  std::uint32_t SinkBlockEnd() const {
    return kFirstSinkPlace + 4 * static_cast<std::uint32_t>(controls.size());
  }
};

// Everything the records hold that the runtime uses, each address checked inside the image.
struct ProjectView {
  std::uint32_t imageBase = 0;
  ProjectHeaderView header;
  std::vector<FormView> forms;
  ProjectInfoView info;
  ObjectTableView objectTable;
  std::vector<ObjectView> objects;  // in object-array order
  SecondaryInfoView secondaryInfo;
  ComRegistrationView comRegistration;
  TypeLibraryView typeLibrary;
};

}  // namespace forms::records
