/*
 * Builds the block of memory that the program takes for its form, and leads calls in both
 * directions through it. Create checks the sink places, sizes the block, makes the control objects
 * and fills the sinks, in that order. The program then comes in through the face at the start of
 * the block and fetches controls with Access, while Raise goes out to the program's handlers with
 * a sink address inside the same block. A list of loaded forms, kept by constructor and
 * destructor, lets OwnerOfSink find the form from such an address alone.
 */
#include "FormInstance.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "FatalReport.h"
#include "MemberTables.h"
#include "TestHooks.h"

namespace forms::win32 {
namespace {

// Every loaded form, so that an event sink the program passes back leads to its form.
std::vector<FormInstance*>& LoadedForms() {
  static std::vector<FormInstance*> forms;
  return forms;
}

// Where the event sinks begin: the runtime's own words of the instance lie in front of them.
constexpr std::uint32_t kFirstSinkPlace = sizeof(ObjectFace);
// What an event sink's word holds: its event table's interface part, behind the table's header.
constexpr std::uint32_t kSinkMembersInTable = 0x0C;

// Must pass before FillSinks runs, which writes to these places unchecked. A place inside the
// leading ObjectFace would overwrite the member table pointer or the owner; a place such as 10 is
// refused because it is not a multiple of 4.
std::optional<std::string> CheckSinkPlaces(const FormBinding& binding) {
  for (const ControlBinding& control : binding.controls) {
    if (control.sinkPlace < kFirstSinkPlace || control.sinkPlace % 4 != 0) {
      return "form instance: event sink place " + std::to_string(control.sinkPlace) +
             " is not a free word of the instance";
    }
  }
  return std::nullopt;
}

// The block ends behind the farthest sink, whatever the order of the entries: a highest place of
// 64 gives 68 bytes. Without controls only the ObjectFace remains.
std::size_t InstanceSize(const FormBinding& binding) {
  std::size_t size = kFirstSinkPlace;
  for (const ControlBinding& control : binding.controls) {
    size = std::max<std::size_t>(size, control.sinkPlace + std::size_t{4});
  }
  return size;
}

}  // namespace

std::variant<std::unique_ptr<FormInstance>, std::string> FormInstance::Create(
    const FormBinding& binding, const stream::FormTree& tree) {
  if (tree.records.empty()) return std::string("form instance: the form tree holds no form");
  if (auto fault = CheckSinkPlaces(binding)) return *fault;
  // The constructor is private, so std::make_unique could not call it. The first record of the
  // tree gives the form its name.
  std::unique_ptr<FormInstance> form(
      new FormInstance(binding, tree.records.front().name, InstanceSize(binding)));
  form->AddControls(tree);
  form->FillSinks();
  return form;
}

FormInstance::FormInstance(const FormBinding& binding, std::string name, std::size_t instanceSize)
    : binding_(binding), name_(std::move(name)), instance_(instanceSize) {
  // The face lives inside the block, and the program holds addresses into it, so instance_ must
  // not be resized after this point.
  face_ = new (instance_.data()) ObjectFace{FormMemberTable(), this};
  LoadedForms().push_back(this);
}

FormInstance::~FormInstance() {
  std::erase(LoadedForms(), this);
}

FormInstance& FormInstance::FromFace(abi::Unknown* face) {
  return *static_cast<FormInstance*>(ObjectFace::Of(face).owner);
}

// Accepts an address anywhere behind the ObjectFace and before the block's end, not just the start
// of a sink's word. The form's own face is therefore not taken for a sink.
FormInstance* FormInstance::OwnerOfSink(const void* sink) {
  auto* byte = static_cast<const std::byte*>(sink);
  for (FormInstance* form : LoadedForms()) {
    const std::byte* begin = form->instance_.data();
    if (byte >= begin + kFirstSinkPlace && byte < begin + form->instance_.size()) return form;
  }
  return nullptr;
}

std::uint32_t FormInstance::Release() {
  RecordCall(kFormsTestFormRelease, 0, 0);
  return references_.Drop(name_);
}

void FormInstance::AddControls(const stream::FormTree& tree) {
  // Ids serve directly as indexes, so a highest id of 5 needs 6 places, and place 0 stays empty.
  controls_.resize(std::size_t{tree.header.highestControlId} + 1);
  for (const stream::Record& record : tree.records) {
    std::uint8_t id = record.controlId;
    // Where several records share an id, the first one gives the object its name and class. Ids
    // above the header's highest get no object.
    if (id == 0 || id >= controls_.size() || controls_[id]) continue;
    controls_[id] = std::make_unique<ControlObject>(*this, id, record.name, record.classCode);
  }
}

void FormInstance::FillSinks() {
  for (const ControlBinding& control : binding_.controls) {
    // For an event table at 0x402000 the sink's word becomes 0x40200C.
    std::uint32_t members = control.eventTable + kSinkMembersInTable;
    std::memcpy(SinkAddress(control), &members, sizeof members);
  }
}

std::byte* FormInstance::SinkAddress(const ControlBinding& control) {
  return instance_.data() + control.sinkPlace;
}

ControlObject* FormInstance::Control(std::uint8_t controlId) {
  return controlId < controls_.size() ? controls_[controlId].get() : nullptr;
}

abi::Unknown* FormInstance::Access(std::uint8_t controlId) {
  RecordCall(kFormsTestAccess, controlId, 0);
  ControlObject* control = Control(controlId);
  if (!control) {
    FatalReport("The program asked " + name_ + " for control id " + std::to_string(controlId) +
                ", which it does not have.");
  }
  // The reference is counted before the face is handed out, so the program owes one Release for
  // each access.
  control->AddRef();
  return control->Face();
}

// Compares addresses without reading through `face`, so a pointer that belongs to some other
// object can be passed in.
const ControlObject* FormInstance::FindControl(const abi::Unknown* face) const {
  for (const auto& control : controls_) {
    if (control && control->Face() == face) return control.get();
  }
  return nullptr;
}

// Turns a control id into the index that Raise expects. The id is 16 bits wide so that kFormItself
// can be looked up too; the first matching entry counts.
std::optional<std::size_t> FormInstance::PositionOf(std::uint16_t controlId) const {
  const auto& controls = binding_.controls;
  auto found = std::find_if(controls.begin(), controls.end(),
                            [&](const ControlBinding& c) { return c.controlId == controlId; });
  if (found == controls.end()) return std::nullopt;
  return static_cast<std::size_t>(found - controls.begin());
}

std::optional<std::int32_t> FormInstance::Raise(std::size_t position, std::size_t event,
                                                std::int16_t* argument) {
  if (position >= binding_.controls.size()) return std::nullopt;
  const ControlBinding& control = binding_.controls[position];
  // An empty result means that no handler ran, which callers can tell apart from a handler that
  // returned 0.
  if (event >= control.handlerSlots.size() || control.handlerSlots[event] == 0) {
    return std::nullopt;
  }
  auto entry = reinterpret_cast<abi::ClickEntry>(control.handlerSlots[event]);
  return entry(SinkAddress(control), argument);
}

}  // namespace forms::win32
