#include "FormLayout.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>

#include "FormWindow.h"

namespace forms::win32 {
namespace {

using stream::ClassCode;
using stream::Record;

// Opcodes of the properties the window reads, per class.
constexpr std::uint8_t kCaption = 0x01;
constexpr std::uint8_t kFormBackColor = 0x03;
constexpr std::uint8_t kFormClientRect = 0x35;
constexpr std::uint8_t kOptionIndex = 0x02;
constexpr std::uint8_t kControlBackColor = 0x03;
constexpr std::uint8_t kControlRect = 0x05;
constexpr std::uint8_t kTabIndex = 0x12;
constexpr std::uint8_t kPicture = 0x02;
constexpr std::uint8_t kPictureRect = 0x03;
constexpr std::uint8_t kPictureVisible = 0x08;
constexpr std::uint8_t kPictureStretch = 0x0A;

std::string ControlName(const Record& record) {
  if (!record.arrayIndex) return record.name;
  return record.name + "(" + std::to_string(*record.arrayIndex) + ")";
}

[[noreturn]] void Refuse(const Record& record, const std::string& what) {
  throw BuildError(ControlName(record) + ": " + what);
}

// The value of `opcode` in `record`, none when not stored; a value of another encoding than
// the window expects is refused rather than misread.
template <class T>
std::optional<T> Find(const Record& record, std::uint8_t opcode) {
  for (const auto& property : record.properties) {
    if (property.opcode != opcode) continue;
    if (const T* value = std::get_if<T>(&property.value)) return *value;
    char text[48];
    std::snprintf(text, sizeof text, "property 0x%02X has an unexpected encoding", opcode);
    Refuse(record, text);
  }
  return std::nullopt;
}

template <class T>
T Require(const Record& record, std::uint8_t opcode, const char* what) {
  auto value = Find<T>(record, opcode);
  if (!value) Refuse(record, std::string("no ") + what + " stored");
  return *value;
}

std::optional<std::uint32_t> ReadColour(const Record& record, std::uint8_t opcode) {
  auto colour = Find<stream::Colour>(record, opcode);
  if (!colour) return std::nullopt;
  if (colour->bgr >> 24) Refuse(record, "BackColor has a non-zero top byte");
  return colour->bgr;
}

TwipRect ReadRect(const Record& record, std::uint8_t opcode) {
  auto stored = Require<stream::Rect16>(record, opcode, "rectangle");
  if (stored.width < 0 || stored.height < 0) Refuse(record, "rectangle of negative size");
  return {stored.left, stored.top, stored.width, stored.height};
}

std::string ReadCaption(const Record& record) {
  auto caption = Find<stream::Text>(record, kCaption);
  return caption ? caption->bytes : std::string();
}

PictureLayout ReadPicture(const Record& record) {
  auto picture = Require<stream::Picture>(record, kPicture, "Picture");
  auto visible = Find<stream::BoolByte>(record, kPictureVisible);
  auto stretch = Find<stream::BoolByte>(record, kPictureStretch);
  return {ControlName(record),
          record.controlId,
          picture.file,
          picture.offset,
          ReadRect(record, kPictureRect),
          visible ? visible->value : true,
          stretch ? stretch->value : false};
}

ControlLayout ReadControl(const Record& record) {
  ControlLayout control;
  control.classCode = record.classCode;
  control.name = ControlName(record);
  control.caption = ReadCaption(record);
  control.backColor = ReadColour(record, kControlBackColor);
  control.rect = ReadRect(record, kControlRect);
  if (record.classCode == ClassCode::kOptionButton) {
    auto index = Find<stream::Int16>(record, kOptionIndex);
    control.index = index ? index->value : record.arrayIndex.value_or(0);
  }
  return control;
}

// Controls that store no `TabIndex` follow the others in stored order.
int TabIndexOf(const Record& record) {
  auto tabIndex = Find<stream::Int16>(record, kTabIndex);
  return tabIndex ? tabIndex->value : std::numeric_limits<int>::max();
}

class LayoutReader {
 public:
  explicit LayoutReader(const stream::FormTree& tree) : tree_(tree) {}

  FormLayout Read() {
    ReadForm();
    for (std::size_t i = 1; i < tree_.records.size(); ++i)
      ReadChild(i);
    CheckUnique();
    SortByTabIndex();
    return std::move(layout_);
  }

 private:
  void ReadForm() {
    if (tree_.records.empty() || tree_.records[0].classCode != ClassCode::kForm)
      throw BuildError("form tree: the first record is not a form");
    const Record& form = tree_.records[0];
    auto client = Require<stream::ClientRect>(form, kFormClientRect, "client rectangle");
    if (client.width < 0 || client.height < 0) Refuse(form, "client area of negative size");
    layout_.caption = ReadCaption(form);
    layout_.backColor = ReadColour(form, kFormBackColor);
    layout_.clientWidth = client.width;
    layout_.clientHeight = client.height;
  }

  void ReadChild(std::size_t i) {
    const Record& record = tree_.records[i];
    if (!record.parent || *record.parent >= i) Refuse(record, "stands before its container");
    const Record& parent = tree_.records[*record.parent];
    if (record.classCode == ClassCode::kPicture) return AddPicture(record, parent);
    if (parent.classCode != ClassCode::kForm) Refuse(record, "only pictures may lie in a frame");
    if (record.classCode != ClassCode::kOptionButton && record.classCode != ClassCode::kFrame)
      Refuse(record, "a control of a class the window does not build");
    frameOf_.emplace_back(i, layout_.controls.size());
    tabIndex_.push_back(TabIndexOf(record));
    layout_.controls.push_back(ReadControl(record));
  }

  void AddPicture(const Record& record, const Record& parent) {
    if (parent.classCode != ClassCode::kFrame) Refuse(record, "a picture outside a frame");
    std::size_t parentIndex = *record.parent;
    auto frame = std::find_if(frameOf_.begin(), frameOf_.end(),
                              [&](const auto& entry) { return entry.first == parentIndex; });
    layout_.controls[frame->second].pictures.push_back(ReadPicture(record));
  }

  // Pictures are shown by control id and options raise their `Index`: both must be unique.
  void CheckUnique() {
    std::set<int> pictureIds, optionIndexes;
    for (const auto& control : layout_.controls) {
      bool isOption = control.classCode == ClassCode::kOptionButton;
      if (isOption && !optionIndexes.insert(control.index).second)
        throw BuildError(control.name + ": a second option button with this Index");
      for (const auto& picture : control.pictures)
        if (!pictureIds.insert(picture.controlId).second)
          throw BuildError(picture.name + ": a second picture with control id " +
                           std::to_string(picture.controlId));
    }
  }

  void SortByTabIndex() {
    std::vector<std::size_t> order(layout_.controls.size());
    for (std::size_t i = 0; i < order.size(); ++i)
      order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return tabIndex_[a] < tabIndex_[b]; });
    std::vector<ControlLayout> sorted;
    for (std::size_t i : order)
      sorted.push_back(std::move(layout_.controls[i]));
    layout_.controls = std::move(sorted);
  }

  const stream::FormTree& tree_;
  FormLayout layout_;
  std::vector<std::pair<std::size_t, std::size_t>> frameOf_;  // record -> control
  std::vector<int> tabIndex_;
};

}  // namespace

FormLayout ReadFormLayout(const stream::FormTree& tree) {
  return LayoutReader(tree).Read();
}

}  // namespace forms::win32
