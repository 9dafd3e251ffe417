/*
 * Reads the program's form stream from disk and parses it once for all callers. LoadForm1 keeps
 * bytes and tree together until the process ends, so the spans PictureFile returns stay valid.
 */
#include "Form1Tree.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <variant>

#include "stream/StreamReader.h"

namespace forms::test {
namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Form1 Read() {
  Form1 form{ReadFile(FORMS_TEST_STREAM), {}};
  // The tree points into form.bytes. Returning form keeps that valid, since moving a vector hands
  // over its buffer; a copied Form1 would still point into the first one's bytes.
  auto result = stream::ReadStream(form.bytes, form.bytes.size());
  if (auto* error = std::get_if<stream::StreamError>(&result))
    throw std::runtime_error(stream::FormatStreamError(*error));
  form.tree = std::get<stream::FormTree>(std::move(result));
  return form;
}

}  // namespace

const Form1& LoadForm1() {
  // Built on the first call; if Read throws, the next call tries again.
  static const Form1 form = Read();
  return form;
}

std::span<const std::uint8_t> PictureFile(int number) {
  std::string name = "Image" + std::to_string(number);
  for (const auto& record : LoadForm1().tree.records)
    if (record.name == name)
      for (const auto& property : record.properties)
        if (auto* picture = std::get_if<stream::Picture>(&property.value)) return picture->file;
  throw std::runtime_error("no picture " + name);
}

}  // namespace forms::test
