/*
 * Parses the line-based source text into a VersionInfo, or into the first error with its byte
 * offset. SourceReader cuts the text into lines and sends each by its key to a setter, which
 * converts the value through Number, Version or Utf16. The setters share the partly filled info,
 * the set of keys seen and the error slot. Once an error is set, no further line is read and the
 * partial info is not returned. Missing settings can be judged only after the last line.
 */
#include <charconv>
#include <functional>
#include <map>
#include <set>

#include "VersionBlock.h"

namespace forms::version {
namespace {

using Error = ReadError<SourceRule>;

// Reads decimal, or hexadecimal after "0x". The whole text must be digits that fit 32 bits, so
// "12x", "-1" and a bare "0x" give no value.
std::optional<std::uint32_t> Number(std::string_view text) {
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    // from_chars does not accept the prefix itself, even in base 16.
    text.remove_prefix(2);
    base = 16;
  }
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::array<std::uint16_t, 4>> Version(std::string_view text) {
  std::array<std::uint16_t, 4> parts{};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0 && (at == end || *at++ != '.')) return std::nullopt;
    // The 16-bit target makes from_chars refuse a part above 65535.
    auto [next, error] = std::from_chars(at, end, parts[i]);
    if (error != std::errc{}) return std::nullopt;
    at = next;
  }
  // Refuses leftovers, such as the ".5" of "1.2.3.4.5".
  if (at != end) return std::nullopt;
  return parts;
}

// Decodes UTF-8, refusing overlong forms, surrogates and anything past U+10FFFF; on failure
// gives the offset of the bad byte within `text`.
std::optional<std::u16string> Utf16(std::string_view text, std::size_t& bad) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<std::uint8_t>(text[i]);
    // Counts the continuation bytes that the lead byte announces; 9 marks a byte that cannot start
    // a sequence.
    std::size_t extra = lead < 0x80       ? 0
                        : lead >> 5 == 6  ? 1
                        : lead >> 4 == 14 ? 2
                        : lead >> 3 == 30 ? 3
                                          : 9;
    // Also refuses a sequence cut off by the end of the text. Here and below, the offset given is
    // that of the sequence's lead byte, even if a later byte is wrong.
    if (extra == 9 || i + extra >= text.size()) return bad = i, std::nullopt;
    std::uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<std::uint8_t>(text[i + k]);
      if (next >> 6 != 2) return bad = i, std::nullopt;
      code = code << 6 | (next & 0x3F);
    }
    // The smallest code point that needs each sequence length. C0 80 decodes to 0, below 0x80, and
    // so is refused as overlong.
    constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
      return bad = i, std::nullopt;
    // Splits the code point into a surrogate pair, the high half written first: U+1F600 becomes
    // D83D DE00.
    if (code >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      code = 0xDC00 + ((code - 0x10000) & 0x3FF);
    }
    out += static_cast<char16_t>(code);
    i += extra + 1;
  }
  return out;
}

class SourceReader {
 public:
  SourceResult Run(std::string_view text) {
    for (std::size_t start = 0; start < text.size() && !error_;) {
      // The last line may lack its newline; min then ends it at the end of the text.
      std::size_t end = std::min(text.find('\n', start), text.size());
      Line(text.substr(start, end - start), start);
      start = end + 1;
    }
    for (std::string_view key : kRequired)
      if (!error_ && !seen_.contains(std::string(key)))
        error_ = Error{text.size(), SourceRule::kMissing, std::string(key)};
    if (error_) return {std::nullopt, error_};
    return {std::move(info_), std::nullopt};
  }

 private:
  // "string" is not listed, so a source without strings is accepted.
  static constexpr std::string_view kRequired[] = {
      "file-version", "product-version", "file-flags-mask", "file-flags",
      "file-os",      "file-type",       "file-subtype",    "translation"};

  void Fail(std::size_t offset, SourceRule rule, std::string_view detail) {
    if (!error_) error_ = Error{offset, rule, std::string(detail)};
  }

  void Line(std::string_view line, std::size_t at) {
    if (line.empty() || line.starts_with('#')) return;
    std::size_t space = std::min(line.find(' '), line.size());
    std::string key(line.substr(0, space));
    // A line without a space is all key; min keeps the start within the line, and the value is
    // empty.
    std::string_view value = line.substr(std::min(space + 1, line.size()));
    std::size_t valueAt = at + std::min(space + 1, line.size());
    // Handled before the repeat check, since this key may occur many times.
    if (key == "string") return String(value, valueAt);
    if (!seen_.insert(key).second) return Fail(at, SourceRule::kRepeated, key);
    if (key == "file-version" || key == "product-version") return SetVersion(key, value, valueAt);
    if (key == "translation") return Translation(value, valueAt);
    auto field = Field(key);
    if (!field) return Fail(at, SourceRule::kUnknownKey, key);
    auto number = Number(value);
    if (!number) return Fail(valueAt, SourceRule::kNumber, value);
    *field = *number;
  }

  // Points into info_ at the number to set, or is null for an unknown key.
  std::uint32_t* Field(const std::string& key) {
    if (key == "file-flags-mask") return &info_.fileFlagsMask;
    if (key == "file-flags") return &info_.fileFlags;
    if (key == "file-os") return &info_.fileOs;
    if (key == "file-type") return &info_.fileType;
    if (key == "file-subtype") return &info_.fileSubtype;
    return nullptr;
  }

  void SetVersion(const std::string& key, std::string_view value, std::size_t at) {
    auto version = Version(value);
    if (!version) return Fail(at, SourceRule::kVersion, value);
    (key == "file-version" ? info_.fileVersion : info_.productVersion) = *version;
  }

  void Translation(std::string_view value, std::size_t at) {
    std::size_t space = std::min(value.find(' '), value.size());
    auto language = Number(value.substr(0, space));
    auto codePage = Number(value.substr(std::min(space + 1, value.size())));
    // Number allows 32 bits, so the 16-bit limit is checked here, before the casts.
    if (!language || !codePage || *language > 0xFFFF || *codePage > 0xFFFF)
      return Fail(at, SourceRule::kNumber, value);
    info_.language = static_cast<std::uint16_t>(*language);
    info_.codePage = static_cast<std::uint16_t>(*codePage);
  }

  void String(std::string_view value, std::size_t at) {
    // The name ends at the first space; later spaces belong to the text, which may be empty.
    std::size_t space = std::min(value.find(' '), value.size());
    std::size_t bad = 0;
    auto name = Utf16(value.substr(0, space), bad);
    if (!name) return Fail(at + bad, SourceRule::kUtf8, "");
    auto text = Utf16(value.substr(std::min(space + 1, value.size())), bad);
    // An empty text cannot fail, so a space was found and the 1 steps over it.
    if (!text) return Fail(at + space + 1 + bad, SourceRule::kUtf8, "");
    info_.strings.emplace_back(std::move(*name), std::move(*text));
  }

  VersionInfo info_;
  std::set<std::string> seen_;
  std::optional<Error> error_;
};

}  // namespace

RuleText Describe(SourceRule rule) {
  switch (rule) {
    case SourceRule::kUnknownKey:
      return {"unknown-key", "A line names no setting of the version block."};
    case SourceRule::kNumber:
      return {"number", "A value is not a number of its field's width."};
    case SourceRule::kVersion:
      return {"version", "A version is not four dot-separated 16-bit numbers."};
    case SourceRule::kUtf8:
      return {"utf-8", "A string is not well-formed UTF-8."};
    case SourceRule::kRepeated:
      return {"repeated", "A setting is given twice."};
    case SourceRule::kMissing:
      return {"missing", "A setting is not given."};
  }
  return {"unknown", "An unknown rule was broken."};
}

SourceResult ReadVersionSource(std::string_view text) {
  return SourceReader().Run(text);
}

}  // namespace forms::version
