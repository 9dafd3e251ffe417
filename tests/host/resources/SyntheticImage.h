#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace forms::pe::test {

// A small 32-bit image with three sections that the tests damage one field at a time:
//   0x000 headers (PE header at 0x40, optional header 0x58, section table 0x138)
//   0x200 .idata  (address 0x1000): formsrt.dll, ordinal 100 and EVENT_SINK_AddRef (hint 7)
//   0x400 .edata  (address 0x2000): test.dll, ordinal base 100, 101 named "Named"
//   0x600 .rsrc   (address 0x3000): "DATA"/1/1033 (4 bytes), 3/30001/0 (8 bytes)
// File offset = address - section address + section file offset.
class SyntheticImage {
 public:
  static constexpr std::size_t kSize = 0x800;
  static constexpr std::size_t kChecksum = 0x98;
  static constexpr std::size_t kDirectories = 0xB8;
  static constexpr std::size_t kSectionTable = 0x138;
  static constexpr std::size_t kImports = 0x200, kExports = 0x400, kResources = 0x600;

  SyntheticImage() : bytes(kSize, 0) {
    Headers();
    Imports();
    Exports();
    Resources();
  }

  void Put16(std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
  }
  void Put32(std::size_t at, std::uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
  }
  void PutText(std::size_t at, std::string_view text) {
    for (char c : text)
      bytes[at++] = static_cast<std::uint8_t>(c);
  }

  std::vector<std::uint8_t> bytes;

 private:
  void Headers() {
    PutText(0, "MZ");
    Put32(0x3C, 0x40);
    PutText(0x40, std::string_view("PE\0\0", 4));
    Put16(0x44, 0x14C);
    Put16(0x46, 3);
    Put16(0x54, 0xE0);
    Put16(0x56, 0x0102);
    Put16(0x58, 0x10B);
    Put32(0x68, 0x1000);    // entry point
    Put32(0x74, 0x400000);  // image base
    Put32(0x78, 0x1000);    // section alignment
    Put32(0x7C, 0x200);     // file alignment
    Put16(0x80, 4);         // operating system 4.0
    Put16(0x84, 1);         // image 1.0
    Put16(0x88, 4);         // subsystem 4.0
    Put32(0x90, 0x4000);    // image size
    Put32(0x94, 0x200);     // headers size
    Put16(0x9C, 2);         // windowed
    Put32(0xB4, 16);        // data directories
    Put32(kDirectories + 0, 0x2000);
    Put32(kDirectories + 4, 0x100);
    Put32(kDirectories + 8, 0x1000);
    Put32(kDirectories + 12, 0x28);
    Put32(kDirectories + 16, 0x3000);
    Put32(kDirectories + 20, 0x200);
    Section(0, ".idata", 0x1000, kImports);
    Section(1, ".edata", 0x2000, kExports);
    Section(2, ".rsrc", 0x3000, kResources);
  }

  void Section(std::size_t index, std::string_view name, std::uint32_t address, std::uint32_t at) {
    std::size_t header = kSectionTable + 40 * index;
    PutText(header, name);
    Put32(header + 8, 0x200);
    Put32(header + 12, address);
    Put32(header + 16, 0x200);
    Put32(header + 20, at);
    Put32(header + 36, 0xC0000040);
  }

  void Imports() {
    Put32(kImports + 0x00, 0x1040);  // lookup table
    Put32(kImports + 0x0C, 0x1080);  // library name
    Put32(kImports + 0x10, 0x1060);  // address table
    for (std::size_t table : {kImports + 0x40, kImports + 0x60}) {
      Put32(table, 0x80000064);
      Put32(table + 4, 0x10A0);
    }
    PutText(kImports + 0x80, "formsrt.dll");
    Put16(kImports + 0xA0, 7);
    PutText(kImports + 0xA2, "EVENT_SINK_AddRef");
  }

  void Exports() {
    Put32(kExports + 12, 0x2080);  // name
    Put32(kExports + 16, 100);     // ordinal base
    Put32(kExports + 20, 2);       // functions
    Put32(kExports + 24, 1);       // names
    Put32(kExports + 28, 0x2040);
    Put32(kExports + 32, 0x2050);
    Put32(kExports + 36, 0x2060);
    Put32(kExports + 0x40, 0x1000);
    Put32(kExports + 0x44, 0x1010);
    Put32(kExports + 0x50, 0x2090);
    Put16(kExports + 0x60, 1);
    PutText(kExports + 0x80, "test.dll");
    PutText(kExports + 0x90, "Named");
  }

  // Directories at 0x00 (root), 0x20, 0x38, 0x50, 0x68; data entries at 0x80 and 0x90.
  void Resources() {
    constexpr std::uint32_t kDir = 0x80000000;
    Directory(0x00, 1, 1);
    Entry(0x10, kDir | 0x100, kDir | 0x20);
    Entry(0x18, 3, kDir | 0x38);
    Directory(0x20, 0, 1);
    Entry(0x30, 1, kDir | 0x50);
    Directory(0x38, 0, 1);
    Entry(0x48, 30001, kDir | 0x68);
    Directory(0x50, 0, 1);
    Entry(0x60, 1033, 0x80);
    Directory(0x68, 0, 1);
    Entry(0x78, 0, 0x90);
    Put32(kResources + 0x80, 0x3120);
    Put32(kResources + 0x84, 4);
    Put32(kResources + 0x90, 0x3130);
    Put32(kResources + 0x94, 8);
    Put16(kResources + 0x100, 4);
    for (std::size_t i = 0; i < 4; ++i)
      Put16(kResources + 0x102 + 2 * i, "DATA"[i]);
    PutText(kResources + 0x120, "abcd");
    PutText(kResources + 0x130, "01234567");
  }
  void Directory(std::size_t at, std::uint16_t named, std::uint16_t numbered) {
    Put16(kResources + at + 12, named);
    Put16(kResources + at + 14, numbered);
  }
  void Entry(std::size_t at, std::uint32_t key, std::uint32_t target) {
    Put32(kResources + at, key);
    Put32(kResources + at + 4, target);
  }
};

}  // namespace forms::pe::test
