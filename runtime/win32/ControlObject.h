#pragma once

#include <cstdint>
#include <string>

#include "ObjectFace.h"
#include "formsrt/Abi.h"
#include "stream/FormTree.h"

namespace forms::win32 {

class FormInstance;

// One named control of a form as an object of the program: a picture control, the option
// array or the frame. The form owns it; the program counts references to it.
class ControlObject {
 public:
  ControlObject(FormInstance& form, std::uint8_t controlId, std::string name,
                stream::ClassCode classCode);
  ControlObject(const ControlObject&) = delete;
  ControlObject& operator=(const ControlObject&) = delete;

  abi::Unknown* Face() { return face_.AsUnknown(); }
  const abi::Unknown* Face() const { return reinterpret_cast<const abi::Unknown*>(&face_); }
  // Only for a face that one of the control member tables was called through.
  static ControlObject& FromFace(abi::Unknown* face);

  std::uint32_t AddRef();
  std::uint32_t Release();
  std::uint32_t References() const { return references_.Value(); }

  std::uint8_t ControlId() const { return controlId_; }
  const std::string& Name() const { return name_; }
  stream::ClassCode ClassCode() const { return classCode_; }

  // The picture control's `Visible` assignment: 0, or the negative code of the failure.
  std::int32_t AssignVisible(bool visible);

 private:
  ObjectFace face_;
  FormInstance& form_;
  ReferenceCount references_;
  std::uint8_t controlId_;
  std::string name_;
  stream::ClassCode classCode_;
};

}  // namespace forms::win32
