/*
 * Builds the tables of function pointers through which the program calls forms and controls. Each
 * entry turns the face it receives back into its FormInstance or ControlObject and passes the call
 * on. An entry's position in its table is its contract with the program, which calls by byte
 * offset. Control slots without an implementation hold a function that reports the slot and ends
 * the process.
 */
#include "MemberTables.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "ControlObject.h"
#include "FatalReport.h"
#include "FormInstance.h"
#include "Interfaces.h"
#include "formsrt/Abi.h"

namespace forms::win32 {
namespace {

using abi::Unknown;

// Members up to byte 252: the offered ones and room behind the `Visible` assignment.
constexpr std::size_t kControlMembers = 64;
// The form offers an accessor for every control id a stream can hold.
constexpr std::size_t kFormMembers = FORMS_FORM_ACCESSOR_BLOCK / 4 + 255;
// Entries are 4 bytes wide, so a byte offset divided by 4 is the index.
constexpr std::size_t kVisibleSlot = FORMS_PICTURE_VISIBLE_ASSIGNMENT / 4;

// Both interfaces are served by the same face, so success returns `self` with one more reference.
// On refusal the caller finds null in `result`, and a null `iid` is refused like an unknown one.
template <class Object>
std::int32_t Query(Unknown* self, Object& object, const void* iid, void** result,
                   bool alsoPicture) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (!SameInterface(iid, kUnknownInterface) &&
      !(alsoPicture && SameInterface(iid, kPictureInterface))) {
    return E_NOINTERFACE;
  }
  object.AddRef();
  *result = self;
  return S_OK;
}

// --- the form ---

std::int32_t __stdcall FormQueryInterface(Unknown* self, const void* iid, void** result) {
  return Query(self, FormInstance::FromFace(self), iid, result, false);
}
std::uint32_t __stdcall FormAddRef(Unknown* self) {
  return FormInstance::FromFace(self).AddRef();
}
std::uint32_t __stdcall FormRelease(Unknown* self) {
  return FormInstance::FromFace(self).Release();
}
// The caller passes nothing but the form, so the control id has to be part of the function itself;
// hence one instance per id.
template <std::size_t kId>
Unknown* __stdcall Accessor(Unknown* form) {
  return FormInstance::FromFace(form).Access(static_cast<std::uint8_t>(kId));
}

// --- the controls ---

std::int32_t __stdcall ControlQueryInterface(Unknown* self, const void* iid, void** result) {
  ControlObject& control = ControlObject::FromFace(self);
  bool picture = control.ClassCode() == stream::ClassCode::kPicture;
  return Query(self, control, iid, result, picture);
}
std::uint32_t __stdcall ControlAddRef(Unknown* self) {
  return ControlObject::FromFace(self).AddRef();
}
std::uint32_t __stdcall ControlRelease(Unknown* self) {
  return ControlObject::FromFace(self).Release();
}
// For example, 0xFFFF counts as true, while 0x10000 has its low 16 bits clear and counts as false.
std::int32_t __stdcall VisibleAssignment(Unknown* self, std::int32_t value) {
  // The 16-bit Boolean arrives widened to a stack word; only its own 16 bits count.
  return ControlObject::FromFace(self).AssignVisible((value & 0xFFFF) != 0);
}

// Never returns, so the number of arguments the caller pushed does not matter.
template <std::size_t kSlot>
void __stdcall MissingMember(Unknown* self) {
  // The slot number is fixed at compile time, so the report can name the place: slot 10 gives byte
  // 40.
  const ControlObject& control = ControlObject::FromFace(self);
  FatalReport("Member not implemented: byte " + std::to_string(kSlot * 4) +
              " of the interface of " + control.Name() + ".");
}

// Drops the signature so that functions with different parameters fit in one array; the caller
// must know the right one for each slot.
template <class Function>
const void* Entry(Function function) {
  return reinterpret_cast<const void*>(function);
}

template <std::size_t... kSlot>
std::array<const void*, kControlMembers> MissingMembers(std::index_sequence<kSlot...>) {
  return {Entry(&MissingMember<kSlot>)...};
}

// Accessors follow the three standard members directly. Index 0 of the sequence serves control id
// 1 at byte 12, index 1 serves id 2 at byte 16.
template <std::size_t... kIndex>
std::array<const void*, kFormMembers> FormMembers(std::index_sequence<kIndex...>) {
  return {Entry(&FormQueryInterface), Entry(&FormAddRef), Entry(&FormRelease),
          Entry(&Accessor<kIndex + 1>)...};
}

std::array<const void*, kControlMembers> ControlMembers(bool picture) {
  // Every slot is first filled with its reporting function, then the offered members replace
  // theirs. On a control that is not a picture, the `Visible` slot keeps the report.
  auto members = MissingMembers(std::make_index_sequence<kControlMembers>());
  members[FORMS_MEMBER_QUERY_INTERFACE / 4] = Entry(&ControlQueryInterface);
  members[FORMS_MEMBER_ADD_REF / 4] = Entry(&ControlAddRef);
  members[FORMS_MEMBER_RELEASE / 4] = Entry(&ControlRelease);
  if (picture) members[kVisibleSlot] = Entry(&VisibleAssignment);
  return members;
}

}  // namespace

const void* const* FormMemberTable() {
  // Built at the first call and kept until the process ends, because each face stores a bare
  // pointer to the table.
  static const auto members = FormMembers(std::make_index_sequence<kFormMembers - 3>());
  return members.data();
}

const void* const* ControlMemberTable(stream::ClassCode classCode) {
  // All controls of a kind share one table; what differs between them is the owner stored in the
  // face.
  static const auto pictures = ControlMembers(true);
  static const auto others = ControlMembers(false);
  return classCode == stream::ClassCode::kPicture ? pictures.data() : others.data();
}

}  // namespace forms::win32
