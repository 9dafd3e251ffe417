// The executable's resources as the platform itself reads them, and its image as our reader
// sees it. Runs against the file named on the command line: "carrier" (resource_carrier.exe)
// or "program" (the real program, skipped with 77 while it is not built).
#include <windows.h>

#include <imagehlp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "peimage/PeImage.h"

namespace {

// main sets this before RUN_ALL_TESTS, and the helpers and fixtures below read it at run time.
// Nothing may use it from a static initialiser, where the path would still be empty.
std::filesystem::path gImage;
bool gIsProgram = false;

constexpr int kSkipped = 77;

std::filesystem::path BesideThisProgram(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(std::wstring(self, length)).parent_path() / name;
}

// Holds the image mapped as data only: its resources can be read, but its entry point does not
// run. The handle is null when the load fails. Copying is deleted because two copies would free
// the same handle.
struct Module {
  HMODULE handle = LoadLibraryExW(gImage.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  Module() = default;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  ~Module() {
    if (handle) FreeLibrary(handle);
  }
};

// The span points into the mapped module, so it must not outlive the Module that owns the handle.
// A resource that is not found gives an empty span, which the callers see as size 0.
std::span<const std::uint8_t> ResourceBytes(HMODULE module, WORD type, WORD id) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
  if (!found) return {};
  auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
  return {bytes, SizeofResource(module, found)};
}

// ---- the resource table ----

using Row = std::tuple<int, int, int, DWORD>;  // type, id, language, bytes; -1 for a name

// A resource key is either a 16-bit number carried in the pointer or the address of a string. A
// string has no number, so a named entry becomes -1, which no expected row contains and which
// therefore fails the test.
int IdOf(LPCWSTR key) {
  return IS_INTRESOURCE(key) ? static_cast<int>(LOWORD(key)) : -1;
}

struct Enumeration {
  HMODULE module;
  std::vector<Row> rows;
  LPCWSTR type = nullptr;
  LPCWSTR name = nullptr;
};

BOOL CALLBACK OnLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR p) {
  auto& e = *reinterpret_cast<Enumeration*>(p);
  HRSRC found = FindResourceExW(module, type, name, language);
  e.rows.emplace_back(IdOf(type), IdOf(name), language, found ? SizeofResource(module, found) : 0);
  return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR p) {
  EnumResourceLanguagesW(module, type, name, OnLanguage, p);
  // Returning FALSE would end the enumeration early, and the entries after this one would be
  // missing from the rows.
  return TRUE;
}

BOOL CALLBACK OnType(HMODULE module, LPWSTR type, LONG_PTR p) {
  EnumResourceNamesW(module, type, OnName, p);
  return TRUE;
}

TEST(Resources, AreExactlyTheFiveEntries) {
  Module module;
  ASSERT_NE(module.handle, nullptr);
  Enumeration e{module.handle, {}};
  EnumResourceTypesW(module.handle, OnType, reinterpret_cast<LONG_PTR>(&e));
  // Sorted by type, id, language and size, the order tuples compare in, so the order in which the
  // platform enumerates does not matter. The expected rows must be kept in that order too.
  std::sort(e.rows.begin(), e.rows.end());
  std::vector<Row> expected = {{3, 30001, 0, 304},
                               {3, 30002, 0, 744},
                               {3, 30003, 0, 296},
                               {14, 1, 0, 48},
                               {16, 1, 1033, 544}};
  EXPECT_EQ(e.rows, expected);
}

// ---- the version block ----

class VersionBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD ignored = 0;
    block_.resize(GetFileVersionInfoSizeW(gImage.c_str(), &ignored));
    ASSERT_FALSE(block_.empty());
    ASSERT_TRUE(
        GetFileVersionInfoW(gImage.c_str(), 0, static_cast<DWORD>(block_.size()), block_.data()));
  }

  // Returns a view into block_, not a copy. The length is passed on as the platform gives it:
  // bytes for the fixed information and the translation, but characters for a string value.
  std::optional<std::span<const std::uint8_t>> Query(const std::wstring& path) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block_.data(), path.c_str(), &value, &length) || !value)
      return std::nullopt;
    return std::span(static_cast<const std::uint8_t*>(value), length);
  }

  std::optional<std::wstring> String(const std::wstring& table, const std::wstring& key) {
    auto value = Query(L"\\StringFileInfo\\" + table + L"\\" + key);
    if (!value) return std::nullopt;
    // The size is already a count of characters here, so it goes in undivided even though the span
    // is typed as bytes. It takes in the terminator, so the text is then cut at the first null;
    // without one, find gives npos and the whole text stays.
    std::wstring text(reinterpret_cast<const wchar_t*>(value->data()), value->size());
    return text.substr(0, text.find(L'\0'));
  }

  std::vector<std::uint8_t> block_;
};

TEST_F(VersionBlock, FixedInformationReadsOneZeroZeroZero) {
  auto value = Query(L"\\");
  ASSERT_TRUE(value);
  ASSERT_EQ(value->size(), sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value->data(), sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  // The high word is the major number and the low word the minor: 0x00010000 is 1.0, and the zero
  // in the second half adds .0.0.
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0u);
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0u);
  EXPECT_EQ(fixed.dwFileFlagsMask, 0u);
  EXPECT_EQ(fixed.dwFileFlags, 0u);
  EXPECT_EQ(fixed.dwFileOS, DWORD{VOS__WINDOWS32});
  EXPECT_EQ(fixed.dwFileType, DWORD{VFT_APP});
  EXPECT_EQ(fixed.dwFileSubtype, 0u);
  EXPECT_EQ(fixed.dwFileDateMS, 0u);
  EXPECT_EQ(fixed.dwFileDateLS, 0u);
}

TEST_F(VersionBlock, TranslationIsOnePair) {
  auto value = Query(L"\\VarFileInfo\\Translation");
  ASSERT_TRUE(value);
  ASSERT_EQ(value->size(), 4u);
  // Each half is stored low byte first: 0x09 | 0x04 << 8 gives 0x0409. Language and code page
  // joined in hexadecimal make 040904B0, the table name the string test asks for.
  EXPECT_EQ((*value)[0] | (*value)[1] << 8, 0x0409);
  EXPECT_EQ((*value)[2] | (*value)[3] << 8, 0x04B0);
}

TEST_F(VersionBlock, TableHoldsTheSixStringsAndNoOthers) {
  // A null second member means that the key must be absent.
  const std::pair<const wchar_t*, const wchar_t*> kStrings[] = {
      {L"CompanyName", L"Зельвия"},      {L"ProductName", L"Сольвирант4"},
      {L"FileVersion", L"1.00"},         {L"ProductVersion", L"1.00"},
      {L"InternalName", L"Сольвирант4"}, {L"OriginalFilename", L"Сольвирант4.exe"},
      {L"FileDescription", nullptr},     {L"Comments", nullptr},
      {L"LegalCopyright", nullptr},      {L"LegalTrademarks", nullptr},
      {L"PrivateBuild", nullptr},        {L"SpecialBuild", nullptr},
  };
  for (auto [key, expected] : kStrings) {
    SCOPED_TRACE(testing::Message() << "key " << std::filesystem::path(key).string());
    auto value = String(L"040904B0", key);
    ASSERT_EQ(value.has_value(), expected != nullptr);
    if (expected) {
      EXPECT_TRUE(*value == expected);
    }
  }
}

TEST_F(VersionBlock, NoTableForAnyOtherLanguageOrCodePage) {
  // Each name differs from 040904B0 in its first four digits, its last four, or both.
  for (const wchar_t* table : {L"041904B0", L"040904E4", L"000004B0", L"04090000", L"041904E3"}) {
    SCOPED_TRACE(testing::Message() << std::filesystem::path(table).string());
    EXPECT_FALSE(String(table, L"CompanyName"));
  }
}

// ---- the application icon ----

TEST(Icon, GroupListsItsThreeImagesInOrderWithTheirSizes) {
  Module module;
  auto group = ResourceBytes(module.handle, 14, 1);
  ASSERT_EQ(group.size(), 48u);
  // Reads a little-endian word and needs at + 1 inside the 48 bytes checked above. The furthest
  // read is the last entry's id: 34 + 12 = 46, using bytes 46 and 47.
  auto u16 = [&](std::size_t at) { return group[at] | group[at + 1] << 8; };
  EXPECT_EQ(u16(2), 1);  // icons
  ASSERT_EQ(u16(4), 3);
  const std::tuple<int, int, int, int, DWORD> kEntries[] = {
      {30001, 32, 2, 1, 304}, {30002, 32, 16, 4, 744}, {30003, 16, 16, 4, 296}};
  for (std::size_t i = 0; i < 3; ++i) {
    auto [id, side, colours, bits, bytes] = kEntries[i];
    // Entries of 14 bytes follow the 6-byte header, at offsets 6, 20 and 34, and the last one ends
    // at 48.
    std::size_t at = 6 + 14 * i;
    SCOPED_TRACE(testing::Message() << "entry " << i);
    EXPECT_EQ(group[at], side);
    EXPECT_EQ(group[at + 1], side);
    EXPECT_EQ(group[at + 2], colours);
    EXPECT_EQ(u16(at + 4), 1);
    EXPECT_EQ(u16(at + 6), bits);
    EXPECT_EQ(group[at + 8] | group[at + 9] << 8 | group[at + 10] << 16 | group[at + 11] << 24,
              int(bytes));
    EXPECT_EQ(u16(at + 12), id);
    EXPECT_EQ(ResourceBytes(module.handle, 3, static_cast<WORD>(id)).size(), bytes);
  }
}

TEST(Icon, PlatformPicksTheImageForEachSizeAndDepth) {
  Module module;
  auto group = ResourceBytes(module.handle, 14, 1);
  ASSERT_FALSE(group.empty());
  auto* bits = const_cast<PBYTE>(group.data());
  EXPECT_EQ(LookupIconIdFromDirectoryEx(bits, TRUE, 16, 16, LR_DEFAULTCOLOR), 30003);
  EXPECT_EQ(LookupIconIdFromDirectoryEx(bits, TRUE, 32, 32, LR_DEFAULTCOLOR), 30002);
  // The monochrome flag is what turns the 32 by 32 choice from the 16-colour image to the 2-colour
  // one.
  EXPECT_EQ(LookupIconIdFromDirectoryEx(bits, TRUE, 32, 32, LR_MONOCHROME), 30001);
}

// Draws icon image `id` on a magenta ground and reads the pixel at (x, y) back, 0x00RRGGBB.
std::optional<std::uint32_t> DrawnPixel(HMODULE module, WORD id, int side, int x, int y) {
  auto image = ResourceBytes(module, 3, id);
  HICON icon =
      CreateIconFromResourceEx(const_cast<PBYTE>(image.data()), static_cast<DWORD>(image.size()),
                               TRUE, 0x00030000, side, side, LR_DEFAULTCOLOR);
  if (!icon) return std::nullopt;
  BITMAPINFO info{};
  // The negative height makes the bitmap top-down, so row 0 is the top one and pixel (x, y) lies
  // at y * side + x: (5, 6) in a 32-pixel image is element 197.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  HGDIOBJ previous = SelectObject(dc, target);
  std::fill_n(static_cast<std::uint32_t*>(pixels), side * side, 0x00FF00FFu);
  DrawIconEx(dc, 0, 0, icon, side, side, 0, nullptr, DI_NORMAL);
  // GDI may batch drawing calls, so they are flushed before the bitmap's memory is read directly.
  GdiFlush();
  // The top byte is not part of the colour and drawing may change it, so it is masked off.
  std::uint32_t pixel = static_cast<std::uint32_t*>(pixels)[y * side + x] & 0xFFFFFF;
  SelectObject(dc, previous);
  DeleteObject(target);
  DeleteDC(dc);
  DestroyIcon(icon);
  return pixel;
}

TEST(Icon, ImagesDrawTheWindowAndLeaveTheirSurroundingsTransparent) {
  constexpr std::uint32_t kGround = 0xFF00FF, kBlack = 0, kWhite = 0xFFFFFF, kCyan = 0x00FFFF,
                          kSilver = 0xC0C0C0, kGrey = 0x808080;
  // Image id, side, x, y and the colour expected there. The ground colour means that the icon left
  // the pixel untouched, so it shows transparency.
  const std::tuple<WORD, int, int, int, std::uint32_t> kCases[] = {
      {30002, 32, 0, 0, kGround},   {30002, 32, 5, 6, kBlack},    {30002, 32, 6, 7, kCyan},
      {30002, 32, 6, 9, kSilver},   {30002, 32, 12, 16, kWhite},  {30002, 32, 26, 20, kGrey},
      {30002, 32, 29, 20, kGround}, {30002, 32, 10, 27, kGround}, {30003, 16, 0, 0, kGround},
      {30003, 16, 2, 3, kBlack},    {30003, 16, 3, 4, kCyan},     {30003, 16, 3, 6, kSilver},
      {30003, 16, 5, 9, kWhite},    {30003, 16, 13, 10, kGrey},   {30003, 16, 15, 10, kGround},
      {30001, 32, 0, 0, kGround},   {30001, 32, 6, 7, kWhite},    {30001, 32, 5, 6, kBlack},
      {30001, 32, 26, 20, kBlack},  {30001, 32, 12, 16, kWhite},
  };
  Module module;
  for (auto [id, side, x, y, expected] : kCases) {
    SCOPED_TRACE(testing::Message() << "image " << id << " at " << x << ", " << y);
    auto pixel = DrawnPixel(module.handle, id, side, x, y);
    ASSERT_TRUE(pixel);
    EXPECT_EQ(*pixel, expected);
  }
}

// ---- the image around them ----

std::vector<std::uint8_t> FileBytes() {
  std::ifstream in(gImage, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Image, IsAFinishedWindowedApplication) {
  auto file = FileBytes();
  auto read = forms::pe::ReadPeImage(file);
  ASSERT_FALSE(read.error) << forms::FormatError("image", *read.error);
  const auto& image = *read.image;
  EXPECT_EQ(image.file.machine, 0x14C);
  EXPECT_EQ(image.optional.subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
  EXPECT_EQ(image.file.characteristics & IMAGE_FILE_DLL, 0);
  EXPECT_EQ(image.optional.imageMajor, 1);
  EXPECT_EQ(image.optional.imageMinor, 0);
  EXPECT_FALSE(image.Has(forms::pe::Directory::kTls));
  EXPECT_FALSE(image.Has(forms::pe::Directory::kDebug));
  EXPECT_FALSE(image.Has(forms::pe::Directory::kBaseRelocation));
  EXPECT_FALSE(image.exports);
  // Equality means that no bytes follow the last section in the file.
  EXPECT_EQ(image.endOfSections, file.size());
  EXPECT_EQ(image.resources.size(), 5u);
  for (const auto& resource : image.resources)
    EXPECT_EQ(resource.codePage, 1200u);
  // The checksum's own position is passed in because a sum cannot include the field that stores
  // it.
  EXPECT_EQ(image.optional.checksum, forms::pe::ImageChecksum(file, image.checksumOffset));
}

TEST(Image, ImportsOnlyTheFormsRuntime) {
  if (!gIsProgram) GTEST_SKIP() << "the carrier imports nothing";
  auto file = FileBytes();
  auto read = forms::pe::ReadPeImage(file);
  ASSERT_FALSE(read.error) << forms::FormatError("image", *read.error);
  ASSERT_EQ(read.image->imports.size(), 1u);
  const auto& library = read.image->imports[0];
  std::string name = library.name;
  // Lower-cased because Windows matches library names without regard to case. The unsigned char
  // parameter matters, as std::tolower is undefined for negative values other than EOF.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  EXPECT_EQ(name, "formsrt.dll");
  auto byOrdinal = std::count_if(library.entries.begin(), library.entries.end(),
                                 [](const auto& entry) { return entry.ordinal == 100; });
  EXPECT_EQ(byOrdinal, 1);
}

TEST(Image, PlatformChecksumMatchesTheHeader) {
  DWORD header = 0, computed = 0;
  ASSERT_EQ(MapFileAndCheckSumW(gImage.c_str(), &header, &computed), DWORD{CHECKSUM_SUCCESS});
  EXPECT_NE(header, 0u);
  EXPECT_EQ(header, computed);
}

}  // namespace

int main(int argc, char** argv) {
  // Google Test takes its own flags out of argv first, so argv[1] is then the image name. Anything
  // other than "program" selects the carrier.
  testing::InitGoogleTest(&argc, argv);
  std::string which = argc > 1 ? argv[1] : "carrier";
  gIsProgram = which == "program";
  gImage = BesideThisProgram(gIsProgram ? L"Сольвирант4.exe" : L"resource_carrier.exe");
  if (!std::filesystem::exists(gImage)) {
    // The comma expression prints and then yields the exit code. A missing program counts as
    // skipped, but a missing carrier is an error and gives 1.
    if (gIsProgram) return std::printf("the program is not built yet\n"), kSkipped;
    return std::printf("missing %s\n", gImage.string().c_str()), 1;
  }
  return RUN_ALL_TESTS();
}
