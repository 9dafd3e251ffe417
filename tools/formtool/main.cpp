// formtool: writes a window definition stream from its JSON source, and dumps or checks one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FormSource.h"
#include "IdsInclude.h"
#include "TreeDump.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"

namespace {

using namespace forms;

constexpr const char* kUsage =
    "usage: formtool write SOURCE.json --stream OUT.bin [--ids OUT.inc]\n"
    "       formtool dump FILE\n"
    "       formtool check FILE\n"
    "Picture paths in SOURCE.json are relative to its folder.\n";

// Exit code 2 means a wrong command line, 1 a failed operation and 0 success.
int Usage() {
  std::cerr << kUsage;
  return 2;
}

int Fail(const std::string& message) {
  std::cerr << "formtool: " << message << "\n";
  return 1;
}

// Writes through a temporary file so that a failed run leaves no partial output behind.
bool WriteFile(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::filesystem::path temporary = path;
  // Appends to the file name itself, so out.bin is written as out.bin.part in the same folder, and
  // the rename stays within one file system.
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Flushing here brings out late write errors, and a failed open shows up here too. The target
    // is still untouched at this point.
    if (!out.flush()) return false;
  }
  std::error_code error;
  // Runs after the inner block has closed the stream, since Windows can refuse to rename an open
  // file.
  std::filesystem::rename(temporary, path, error);
  return !error;
}

// An empty file gives an empty vector; nullopt means that opening or reading failed.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// An empty ids path means that no include file was asked for.
struct WriteArgs {
  std::filesystem::path source, stream, ids;
};

std::optional<WriteArgs> ParseWriteArgs(const std::vector<std::string>& args) {
  WriteArgs parsed;
  // Starts after the command word. An option takes the next argument whatever it looks like, and a
  // repeated option keeps its last value. A second source, an unknown option or an option without
  // a value yields nullopt.
  for (std::size_t i = 1; i < args.size(); ++i) {
    bool hasValue = i + 1 < args.size();
    if (args[i] == "--stream" && hasValue) {
      parsed.stream = args[++i];
    } else if (args[i] == "--ids" && hasValue) {
      parsed.ids = args[++i];
    } else if (parsed.source.empty() && !args[i].starts_with("--")) {
      parsed.source = args[i];
    } else {
      return std::nullopt;
    }
  }
  if (parsed.source.empty() || parsed.stream.empty()) return std::nullopt;
  return parsed;
}

int Write(const std::vector<std::string>& args) {
  auto parsed = ParseWriteArgs(args);
  if (!parsed) return Usage();
  auto source = formtool::LoadFormSource(parsed->source);
  if (auto* message = std::get_if<std::string>(&source)) return Fail(*message);
  // The tree borrows picture bytes from source, which must therefore outlive WriteStream.
  const auto& tree = std::get<formtool::FormSource>(source).tree;
  auto written = stream::WriteStream(tree);
  if (auto* error = std::get_if<stream::WriteError>(&written)) return Fail(error->message);
  const auto& bytes = std::get<std::vector<std::uint8_t>>(written);
  if (!WriteFile(parsed->stream, bytes.data(), bytes.size()))
    return Fail("cannot write " + parsed->stream.string());
  // By now the stream file is in place, and it stays there if writing the include file fails.
  if (parsed->ids.empty()) return 0;
  std::string ids = formtool::IdsInclude(tree, parsed->source.filename().string());
  if (!WriteFile(parsed->ids, ids.data(), ids.size()))
    return Fail("cannot write " + parsed->ids.string());
  return 0;
}

// Reads FILE as a stream; dump prints the tree, check prints "ok".
int Read(const std::string& command, const std::filesystem::path& path) {
  auto bytes = ReadFile(path);
  if (!bytes) return Fail("cannot read " + path.string());
  auto result = stream::ReadStream(*bytes, bytes->size());
  if (auto* error = std::get_if<stream::StreamError>(&result))
    return Fail(stream::FormatStreamError(*error));
  if (command == "dump")
    formtool::DumpTree(std::cout, std::get<stream::FormTree>(result), bytes->size());
  else
    std::cout << "ok\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  if (args[0] == "write") return Write(args);
  // These commands take exactly one file; write checks its own arguments.
  if ((args[0] == "dump" || args[0] == "check") && args.size() == 2) return Read(args[0], args[1]);
  return Usage();
}
