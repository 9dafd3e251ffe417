#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stream/FormTree.h"

namespace forms::win32 {

// A rectangle in twips, relative to the containing control.
struct TwipRect {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
};

struct PictureLayout {
  std::string name;  // "Image3", for reports
  std::uint8_t controlId = 0;
  std::span<const std::uint8_t> file;  // the bitmap file, borrowed from the stream
  std::size_t fileOffset = 0;          // where it lies in the stream, for reports
  TwipRect rect;
  bool visible = true;
  bool stretch = false;
};

// An option button or a frame: the form's children that the window builds.
struct ControlLayout {
  stream::ClassCode classCode = stream::ClassCode::kOptionButton;
  std::string name;                        // "Option1(3)", "Frame1", for reports
  std::string caption;                     // Windows-1251
  std::optional<std::uint32_t> backColor;  // 0x00BBGGRR; none stored: the system's colour
  TwipRect rect;
  std::int16_t index = 0;               // option buttons: `Index`, raised with Click
  std::vector<PictureLayout> pictures;  // frames: their pictures in stored (stacking) order
};

// What the window needs from a form tree, checked once: anything the window cannot build is
// refused here with the control that holds it, so building the window cannot fail halfway on
// the tree's account.
struct FormLayout {
  std::string caption;  // Windows-1251
  std::optional<std::uint32_t> backColor;
  std::int32_t clientWidth = 0, clientHeight = 0;  // twips
  std::vector<ControlLayout> controls;             // in `TabIndex` order
};

// Throws BuildError naming the control and what is wrong with it.
FormLayout ReadFormLayout(const stream::FormTree& tree);

}  // namespace forms::win32
