/*
 * Builds the text of an include file with the form's two identifiers as byte-list macros, whose
 * names derive from the first record's name.
 */
#include "IdsInclude.h"

#include <cctype>
#include <cstdio>

namespace forms::formtool {
namespace {

std::string ByteList(const Guid& id) {
  std::string text;
  char byte[8];
  for (std::size_t i = 0; i < id.bytes.size(); ++i) {
    // The comma precedes all but the first byte. The longest piece, such as ",0xAB", takes 6 bytes
    // with its terminator.
    std::snprintf(byte, sizeof byte, "%s0x%02X", i ? "," : "", id.bytes[i]);
    text += byte;
  }
  return text;
}

// "my-form1" becomes "MY_FORM1". The casts matter because isalnum and toupper are undefined for
// negative values.
std::string MacroPrefix(const std::string& formName) {
  std::string prefix;
  for (char c : formName)
    prefix += std::isalnum(static_cast<unsigned char>(c))
                  ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                  : '_';
  return prefix;
}

}  // namespace

std::string IdsInclude(const stream::FormTree& tree, std::string_view sourceName) {
  // A tree without records falls back to "Form".
  const std::string name = tree.records.empty() ? "Form" : tree.records.front().name;
  const std::string prefix = MacroPrefix(name);
  const auto& header = tree.header;
  return "/* Identifiers of " + name + ", written by formtool from " + std::string(sourceName) +
         ". */\n" + "#ifndef " + prefix + "_IDS_INC\n" + "#define " + prefix + "_IDS_INC\n" +
         "/* " + header.formId.ToString() + " */\n" + "#define " + prefix + "_FORM_ID_BYTES " +
         ByteList(header.formId) + "\n" + "/* " + header.secondId.ToString() + " */\n" +
         "#define " + prefix + "_SECOND_ID_BYTES " + ByteList(header.secondId) + "\n" + "#endif\n";
}

}  // namespace forms::formtool
