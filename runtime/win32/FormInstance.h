#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ControlObject.h"
#include "FormBinding.h"
#include "ObjectFace.h"
#include "formsrt/Abi.h"
#include "stream/FormTree.h"

namespace forms::win32 {

class FormWindow;

// A loaded form as the program sees it: the instance whose first word is the form's member
// table and whose event sinks lie where the control table puts them, and one object per
// named control. Lives from load to unload.
class FormInstance {
 public:
  // The form of `tree` bound by `binding`, or what is wrong with the two together.
  static std::variant<std::unique_ptr<FormInstance>, std::string> Create(
      const FormBinding& binding, const stream::FormTree& tree);
  ~FormInstance();
  FormInstance(const FormInstance&) = delete;
  FormInstance& operator=(const FormInstance&) = delete;

  abi::Unknown* Face() { return face_->AsUnknown(); }
  static FormInstance& FromFace(abi::Unknown* face);
  // The loaded form whose event sinks hold `sink`, or nullptr.
  static FormInstance* OwnerOfSink(const void* sink);

  std::uint32_t AddRef() { return references_.Add(); }
  std::uint32_t Release();
  std::uint32_t References() const { return references_.Value(); }
  const std::string& Name() const { return name_; }

  // The control of this id, or nullptr. Ids run from 1; the form itself has none.
  ControlObject* Control(std::uint8_t controlId);
  // A counted reference to the control: the accessors of the member table.
  abi::Unknown* Access(std::uint8_t controlId);
  // The control object that the program holds as `face`, or nullptr when it is none of ours.
  const ControlObject* FindControl(const abi::Unknown* face) const;

  void AttachWindow(FormWindow* window) { window_ = window; }
  FormWindow* Window() const { return window_; }

  const FormBinding& Binding() const { return binding_; }
  std::optional<std::size_t> PositionOf(std::uint16_t controlId) const;
  // Raises event `event` of the control entry at `position`: runs its handler, when one is
  // bound, with the control's event sink and `argument`, and gives the handler's result.
  std::optional<std::int32_t> Raise(std::size_t position, std::size_t event,
                                    std::int16_t* argument);

 private:
  FormInstance(const FormBinding& binding, std::string name, std::size_t instanceSize);
  void AddControls(const stream::FormTree& tree);
  void FillSinks();
  std::byte* SinkAddress(const ControlBinding& control);

  FormBinding binding_;
  std::string name_;
  std::vector<std::byte> instance_;
  ObjectFace* face_;
  ReferenceCount references_;
  std::vector<std::unique_ptr<ControlObject>> controls_;  // indexed by control id
  FormWindow* window_ = nullptr;
};

}  // namespace forms::win32
