// picturetool: writes the seven stand-in pictures, converts bitmaps to the facts of one of the
// seven, and prints what bitmap files hold.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Convert.h"
#include "PictureTable.h"
#include "StandIn.h"
#include "bitmap/BitmapReader.h"
#include "bitmap/BitmapWriter.h"

namespace {

using namespace forms;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kUsage =
    "usage: picturetool standin OUTDIR\n"
    "       picturetool convert IN.bmp OUT.bmp --as ImageN\n"
    "       picturetool check FILE...\n";

// Returns the exit status 1, so that callers can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "picturetool: %s\n", message.c_str());
  return 1;
}

// No value means that the file could not be opened or read; an empty file gives an empty vector
// instead.
std::optional<Bytes> Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Replaces an existing file. The folder must already exist, because opening a stream does not
// create it.
bool Save(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the last buffered bytes, so the test below also catches a write that fails
  // only then.
  out.close();
  return static_cast<bool>(out);
}

// Writes `image` with the facts of `entry`; a failure names the file.
int WritePicture(const bitmap::IndexedImage& image, const picturetool::PictureEntry& entry,
                 const std::filesystem::path& path) {
  // The whole file is built in memory first, so a picture that cannot be encoded leaves the file
  // at `path` untouched.
  auto written = bitmap::WriteBitmap(image, picturetool::LayoutFor(entry));
  if (auto* problem = std::get_if<std::string>(&written))
    return Fail(path.string() + ": " + *problem);
  if (!Save(path, std::get<Bytes>(written))) return Fail(path.string() + ": cannot write");
  return 0;
}

// An existing folder is no error. The first picture that fails ends the run, and those written
// before it stay on disk.
int StandIn(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Fail(folder.string() + ": " + error.message());
  int number = 1;
  for (const auto& entry : picturetool::PictureTable()) {
    auto path = folder / (std::string(entry.name) + ".bmp");
    // Numbers follow the table order from 1, so the digit drawn matches the one in the entry's
    // name.
    if (int status = WritePicture(picturetool::MakeStandIn(entry, number++), entry, path))
      return status;
  }
  return 0;
}

// The name is looked up before any file is read. Reading, decoding and fitting must all succeed
// before the output is opened, so a refusal in those steps leaves an earlier output file as it
// was.
int Convert(const std::string& in, const std::string& out, std::string_view name) {
  const auto* entry = picturetool::FindPicture(name);
  if (!entry) return Fail("no picture is named " + std::string(name));
  auto bytes = Load(in);
  if (!bytes) return Fail(in + ": cannot read");
  auto read = bitmap::ReadIndexed(*bytes);
  if (auto* error = std::get_if<bitmap::BitmapError>(&read))
    return Fail(in + ": " + FormatError(bitmap::kWhere, *error));
  // The fitted image has the size and palette length of the entry, which the layout used by
  // WritePicture is based on.
  auto fitted = picturetool::FitToPicture(std::get<bitmap::IndexedImage>(read), *entry);
  if (auto* problem = std::get_if<std::string>(&fitted)) return Fail(in + ": " + *problem);
  return WritePicture(std::get<bitmap::IndexedImage>(fitted), *entry, out);
}

void PrintFacts(const std::string& path, const bitmap::BitmapFacts& f) {
  // The arguments must keep the order and signedness of the conversions: the two resolutions are
  // signed, the other numbers unsigned.
  std::printf(
      "%s: %ux%u, length %u, pixels at %u, image size %u, resolution %dx%d, colours used %u, "
      "important %u, palette %u, fill %u a row (%u rows not zero), %u bytes after the rows, "
      "highest index %u\n",
      path.c_str(), f.width, f.height, f.fileLength, f.pixelOffset, f.imageSize, f.xPixelsPerMetre,
      f.yPixelsPerMetre, f.coloursUsed, f.coloursImportant, f.paletteEntries, f.fillBytesPerRow,
      f.nonZeroFillRows, f.trailingBytes, f.highestIndex);
}

// A bad file does not stop the loop, but its status 1 is kept even when later files are good.
int Check(const std::vector<std::string>& paths) {
  int status = 0;
  for (const auto& path : paths) {
    auto bytes = Load(path);
    if (!bytes) {
      status = Fail(path + ": cannot read");
      continue;
    }
    auto read = bitmap::ReadBitmapFile(*bytes);
    if (auto* error = std::get_if<bitmap::BitmapError>(&read)) {
      // A file that can be read but not parsed is reported on standard output, in its place among
      // the facts; only an unreadable one goes to standard error.
      std::printf("%s: %s\n", path.c_str(), FormatError(bitmap::kWhere, *error).c_str());
      status = 1;
      continue;
    }
    PrintFacts(path, std::get<bitmap::BitmapFile>(read).facts);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Drops the program name, so args[0] is the command.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "standin") return StandIn(args[1]);
  if (args.size() == 5 && args[0] == "convert" && args[3] == "--as")
    return Convert(args[1], args[2], args[4]);
  // The list is built from the second argument on, which leaves out the command itself.
  if (args.size() >= 2 && args[0] == "check") return Check({args.begin() + 1, args.end()});
  std::fputs(kUsage, stderr);
  // Status 2 marks a wrong command line, apart from 1 for a failed operation.
  return 2;
}
