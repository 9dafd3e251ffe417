/*
 * Carries out the program's calls on one control: reference counting, and the `Visible`
 * assignment, which reaches the window through the owning form.
 */
#include "ControlObject.h"

#include <utility>

#include "FatalReport.h"
#include "FormInstance.h"
#include "MemberTables.h"
#include "TestHooks.h"
#include "window/FormWindow.h"

namespace forms::win32 {
namespace {

constexpr std::int32_t kNoWindow = static_cast<std::int32_t>(0x80004005);  // unspecified failure

}  // namespace

// Giving up the last count ends the process instead, so a drop from 2 returns 1 and no release
// ever destroys an object.
std::uint32_t ReferenceCount::Drop(std::string_view objectName) {
  if (count_ == 1) {
    FatalReport("The program released " + std::string(objectName) +
                " more often than it took a reference to it.");
  }
  return --count_;
}

ControlObject::ControlObject(FormInstance& form, std::uint8_t controlId, std::string name,
                             stream::ClassCode classCode)
    : face_{ControlMemberTable(classCode), this},
      form_(form),
      controlId_(controlId),
      name_(std::move(name)),
      classCode_(classCode) {}

// Relies on the owner pointer that the constructor stored in the face next to the member table.
ControlObject& ControlObject::FromFace(abi::Unknown* face) {
  return *static_cast<ControlObject*>(ObjectFace::Of(face).owner);
}

std::uint32_t ControlObject::AddRef() {
  return references_.Add();
}

std::uint32_t ControlObject::Release() {
  RecordCall(kFormsTestRelease, controlId_, 0);
  return references_.Drop(name_);
}

std::int32_t ControlObject::AssignVisible(bool visible) {
  RecordCall(kFormsTestVisible, controlId_, visible ? -1 : 0);
  if (auto fault = TakeVisibleFault()) return *fault;
  // Looked up at each call because FormSession detaches the window when it closes; from then on
  // the assignment fails with kNoWindow.
  FormWindow* window = form_.Window();
  if (!window) return kNoWindow;
  window->SetPictureVisible(controlId_, visible);
  return 0;
}

}  // namespace forms::win32
