#pragma once

#include "bytes/ReadError.h"

namespace forms::pe {

// The rules an executable image must keep for the reader to accept it.
enum class PeRule {
  kDosHeader,
  kDosSignature,
  kPeOffset,
  kPeSignature,
  kFileHeader,
  kOptionalHeader,
  kOptionalMagic,
  kDirectoryCount,
  kSectionTable,
  kSectionData,
  kAddress,
  kImportDescriptor,
  kImportName,
  kImportThunk,
  kExportDirectory,
  kExportTable,
  kExportName,
  kResourceDirectory,
  kResourceName,
  kResourceLevel,
  kResourceLoop,
  kResourceData,
  kBytesAfterLastSection,
};

RuleText Describe(PeRule rule);

}  // namespace forms::pe
