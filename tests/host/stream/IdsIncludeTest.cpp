/*
 * Checks that the identifier bytes in Small.inc match the parsed GUIDs, and that the assembler's
 * arrays hold the same bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Small.inc"
#include "bytes/Guid.h"

// C linkage keeps the names unmangled so that they match the assembler's symbols.
extern "C" const unsigned char kAsmFormId[16];
extern "C" const unsigned char kAsmSecondId[16];

namespace forms {
namespace {

TEST(IdsInclude, CarriesTheIdentifiersInStoredOrderToCppAndAssembler) {
  constexpr unsigned char kFormId[] = {F_FORM_ID_BYTES};
  constexpr unsigned char kSecondId[] = {F_SECOND_ID_BYTES};
  // Sixteen bytes each, so the memcmp calls below stay inside the arrays.
  static_assert(sizeof kFormId == 16 && sizeof kSecondId == 16);
  auto formId = Guid::Parse("00112233-4455-6677-8899-AABBCCDDEEFF");
  auto secondId = Guid::Parse("FFEEDDCC-BBAA-9988-7766-554433221100");
  EXPECT_EQ(std::memcmp(kFormId, formId->bytes.data(), 16), 0);
  EXPECT_EQ(std::memcmp(kSecondId, secondId->bytes.data(), 16), 0);
  EXPECT_EQ(std::memcmp(kAsmFormId, kFormId, 16), 0);
  EXPECT_EQ(std::memcmp(kAsmSecondId, kSecondId, 16), 0);
}

}  // namespace
}  // namespace forms
