/*
 * Turns the code of a broken image rule into a pair of texts, a short hyphenated identifier and a
 * sentence for the reader of the report. The parser and FixImage record just the code, an offset
 * and a detail, so the wording lives here alone.
 */
#include "PeRule.h"

namespace forms::pe {

// The switch has no default, so compilers that check enumerations can warn when a new rule lacks
// its text.
RuleText Describe(PeRule rule) {
  switch (rule) {
    case PeRule::kDosHeader:
      return {"dos-header", "The file is too short for the 64-byte header in front of the image."};
    case PeRule::kDosSignature:
      return {"dos-signature", "The file does not begin with \"MZ\"."};
    // Also covers an offset inside the file that leaves fewer than four bytes for the signature.
    case PeRule::kPeOffset:
      return {"pe-offset", "The offset of the image header points past the end of the file."};
    case PeRule::kPeSignature:
      // The doubled backslashes print \0 as text; a real NUL would cut the sentence short where it
      // is read as a C string.
      return {"pe-signature", "The image header does not begin with \"PE\\0\\0\"."};
    case PeRule::kFileHeader:
      return {"file-header", "The file header is cut short."};
    case PeRule::kOptionalHeader:
      return {"optional-header", "The optional header is cut short or shorter than its fields."};
    case PeRule::kOptionalMagic:
      return {"optional-magic", "The optional header is not the 32-bit form (magic 0x10B)."};
    case PeRule::kDirectoryCount:
      return {"directory-count", "The image states more than 16 data directories."};
    case PeRule::kSectionTable:
      return {"section-table", "The section table runs past the end of the file."};
    case PeRule::kSectionData:
      return {"section-data", "A section's stored bytes run past the end of the file."};
    case PeRule::kAddress:
      return {"address", "An address does not lie in the stored bytes of any section."};
    case PeRule::kImportDescriptor:
      return {"import-descriptor", "The import descriptors run past their section."};
    case PeRule::kImportName:
      return {"import-name", "An imported library or function name has no terminating NUL."};
    case PeRule::kImportThunk:
      return {"import-thunk", "An import lookup table runs past its section unterminated."};
    // ReadExports also passes this rule when it looks up the address, name and ordinal tables, so
    // a table that does not fit in its section is reported here too.
    case PeRule::kExportDirectory:
      return {"export-directory", "The export directory is cut short."};
    case PeRule::kExportTable:
      return {"export-table", "An export name refers to a function outside the address table."};
    case PeRule::kExportName:
      return {"export-name", "An export name has no terminating NUL."};
    case PeRule::kResourceDirectory:
      return {"resource-directory", "A resource directory or its entries run past the section."};
    case PeRule::kResourceName:
      return {"resource-name", "A resource name runs past the resource section."};
    case PeRule::kResourceLevel:
      return {"resource-level",
              "A resource entry leads to a directory below the language "
              "level or to data above it."};
    case PeRule::kResourceLoop:
      return {"resource-loop", "A resource directory is reached a second time."};
    case PeRule::kResourceData:
      return {"resource-data", "A resource's data does not lie in the stored bytes of a section."};
    // Raised by FixImage, not by the parser, which accepts such an image and just records where
    // its sections end.
    case PeRule::kBytesAfterLastSection:
      return {"bytes-after-last-section", "Bytes follow the end of the last section."};
  }
  // Reached only by a value outside the cases above, such as an integer cast to the enumeration.
  return {"unknown", "An unknown rule was broken."};
}

}  // namespace forms::pe
