#pragma once

#include <array>
#include <string_view>

namespace forms::formtool {

// The four values of a rectangle and of the form's client rectangle, in stored order; the
// source file and the dump name them alike.
inline constexpr std::array<std::string_view, 4> kRectFields = {"Left", "Top", "Width", "Height"};
inline constexpr std::array<std::string_view, 4> kClientRectFields = {
    "ClientLeft", "ClientTop", "ClientWidth", "ClientHeight"};

}  // namespace forms::formtool
