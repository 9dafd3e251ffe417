// iconbuild OUTDIR ID:BITS:MAP... turns pixel maps into icon images, OUTDIR/icon-ID.bin, and
// writes the group directory that lists them in the order given, OUTDIR/icon-group.bin.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "IconImage.h"

namespace {

using forms::icon::GroupEntry;

// Returns exit status 1, so a caller can report and leave in one statement; BuildImage passes the
// status up and main returns it.
int Refuse(const std::string& message) {
  std::fprintf(stderr, "iconbuild: %s\n", message.c_str());
  return 1;
}

struct ImageArgument {
  std::uint16_t id = 0;
  std::uint16_t bitsPerPixel = 0;
  std::string map;
};

std::optional<ImageArgument> ParseArgument(std::string_view text) {
  ImageArgument argument;
  // Without any colon `first` is npos and `first + 1` wraps to 0, so the second search finds
  // nothing either and one test covers both missing colons.
  auto first = text.find(':'), second = text.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  auto number = [&](std::size_t from, std::size_t to, std::uint16_t& value) {
    auto [end, error] = std::from_chars(text.data() + from, text.data() + to, value);
    // from_chars reports an empty field or a value above 65535 as an error; the end test refuses
    // leftovers, so "4x" does not pass as 4.
    return error == std::errc{} && end == text.data() + to;
  };
  if (!number(0, first, argument.id) || !number(first + 1, second, argument.bitsPerPixel))
    return std::nullopt;
  if (argument.bitsPerPixel != 1 && argument.bitsPerPixel != 4) return std::nullopt;
  // Later colons stay in the path: "7:4:C:/a.txt" gives id 7, 4 bits and the map "C:/a.txt".
  argument.map = text.substr(second + 1);
  return argument;
}

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream failed, and flushing before the test also catches
  // errors in buffered bytes, which the destructor would drop.
  return static_cast<bool>(out.flush());
}

// Builds one image and writes it; its directory entry goes to `entries`.
int BuildImage(const std::filesystem::path& outDir, const ImageArgument& argument,
               std::vector<GroupEntry>& entries) {
  std::string text;
  if (!ReadText(argument.map, text)) return Refuse("cannot read " + argument.map);
  auto read = forms::icon::ReadPixelMap(text, argument.bitsPerPixel);
  if (read.error) return Refuse(forms::FormatError(argument.map, *read.error));
  auto image = forms::icon::BuildIconImage(*read.map, argument.bitsPerPixel);
  auto path = outDir / ("icon-" + std::to_string(argument.id) + ".bin");
  if (!WriteBytes(path, image)) return Refuse("cannot write " + path.string());
  // The entry is added only once its file is written, and it records the size of the built image,
  // not of the text.
  entries.push_back({argument.id, read.map->width, read.map->height, argument.bitsPerPixel,
                     static_cast<std::uint32_t>(image.size())});
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Refuse("usage: iconbuild OUTDIR ID:BITS:MAP...");
  std::filesystem::path outDir = argv[1];
  std::vector<GroupEntry> entries;
  for (int i = 2; i < argc; ++i) {
    auto argument = ParseArgument(argv[i]);
    if (!argument) return Refuse(std::string("not ID:BITS:MAP with BITS 1 or 4: ") + argv[i]);
    if (int status = BuildImage(outDir, *argument, entries)) return status;
  }
  // The directory needs the size of every image, so it comes last; a failure in the loop ends the
  // run before it and leaves earlier image files in place.
  auto path = outDir / "icon-group.bin";
  if (!WriteBytes(path, forms::icon::BuildGroupDirectory(entries)))
    return Refuse("cannot write " + path.string());
  return 0;
}
