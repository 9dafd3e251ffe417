#include "ProgramLoader.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "FatalReport.h"
#include "bytes/Hex.h"
#include "records/ProjectWalker.h"
#include "stream/StreamReader.h"
#include "window/FormWindow.h"

namespace forms::win32 {
namespace {

using records::ImageView;
using records::ObjectView;
using records::ProjectView;

std::uint32_t AddressOf(const void* p) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

// The loaded image that holds `address`, from its base through SizeOfImage, as the loader
// mapped it.
std::variant<ImageView, std::string> ImageHolding(const void* address) {
  HMODULE module = nullptr;
  DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module)) {
    return "project header " + Hex(AddressOf(address), 8) + ": no loaded image holds it";
  }
  auto* base = reinterpret_cast<const std::uint8_t*>(module);
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) {
    return "image at " + Hex(AddressOf(base), 8) + ": no PE headers";
  }
  // The loader mapped and checked these headers; e_lfanew is followed only behind "MZ".
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE) {
    return "image at " + Hex(AddressOf(base), 8) + ": no PE headers";
  }
  return ImageView({base, nt->OptionalHeader.SizeOfImage}, AddressOf(base));
}

// The project's start-up form: the first of its form descriptors, with the object whose form
// identifier list names it.
std::variant<const ObjectView*, std::string> StartUpObject(const ProjectView& project) {
  if (project.header.startupProcedure != 0) {
    return "image+" + Hex(project.header.address - project.imageBase + 0x2C, 8) +
           ": the project names a start-up procedure; only a start-up form is supported";
  }
  if (project.forms.empty()) return std::string("project header: the project has no form");
  const Guid& formId = project.forms.front().formId;
  for (const ObjectView& object : project.objects) {
    if (std::find(object.formIds.begin(), object.formIds.end(), formId) != object.formIds.end()) {
      return &object;
    }
  }
  return "form " + formId.ToString() + ": no object of the project names it";
}

FormBinding BindingOf(const ObjectView& object) {
  FormBinding binding;
  for (const records::ControlView& control : object.controls) {
    binding.controls.push_back(
        {control.controlId, control.sinkPlace, control.eventTableAddress, control.handlerSlots});
  }
  return binding;
}

std::unique_ptr<FormWindow> MakeWindow(const stream::FormTree& tree, FormEvents& events) {
  return FormWindow::Create(tree, events);
}

}  // namespace

std::variant<std::unique_ptr<FormSession>, std::string> LoadProgram(const void* projectHeader) {
  auto image = ImageHolding(projectHeader);
  if (auto* report = std::get_if<std::string>(&image)) return *report;
  auto walked = records::WalkProject(std::get<0>(image), AddressOf(projectHeader));
  if (auto* error = std::get_if<records::WalkError>(&walked)) return records::FormatError(*error);
  const ProjectView& project = std::get<0>(walked);
  auto object = StartUpObject(project);
  if (auto* report = std::get_if<std::string>(&object)) return *report;
  const records::ImageSpan& stream = project.forms.front().stream;
  auto read = stream::ReadStream(stream.bytes, stream.bytes.size());
  if (auto* error = std::get_if<stream::StreamError>(&read)) {
    return stream::FormatStreamError(*error);
  }
  SetReportTitle(WidenCyrillic(project.header.description));
  return FormSession::Create(BindingOf(*std::get<0>(object)), std::get<0>(read), MakeWindow);
}

}  // namespace forms::win32
