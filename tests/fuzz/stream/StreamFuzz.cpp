// Any bytes as a window definition stream and as a form descriptor: never a crash, a read past
// the bytes or a throw; and a stream that reads is one the writer writes, whose bytes read back
// and write again unchanged.
#include <cstddef>
#include <cstdint>
#include <span>

#include "stream/FormDescriptor.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"

namespace {

using namespace forms::stream;
using Bytes = std::vector<std::uint8_t>;

const Bytes* WrittenOrNull(const WriteResult& result) { return std::get_if<Bytes>(&result); }

void CheckRewrite(const FormTree& tree) {
  auto first = WriteStream(tree);
  const Bytes* written = WrittenOrNull(first);
  if (!written) __builtin_trap();  // the writer refused a tree that the reader gave
  auto again = ReadStream(*written, written->size());
  const auto* reread = std::get_if<FormTree>(&again);
  if (!reread) __builtin_trap();  // the writer wrote what the reader refuses
  auto second = WriteStream(*reread);
  const Bytes* rewritten = WrittenOrNull(second);
  if (!rewritten || *rewritten != *written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  ReadFormDescriptor(bytes);
  auto result = ReadStream(bytes, size);
  if (const auto* tree = std::get_if<FormTree>(&result)) CheckRewrite(*tree);
  return 0;
}
