#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "ReadError.h"

namespace forms {

// A forward reader over a span of bytes. Every read states the rule that a shortfall breaks.
// The first failure wins and is kept; after it every read yields zero or an empty span and
// moves nothing, so a caller checks Ok() before it acts on what it read.
// Offsets are absolute: the reader's origin plus its position.
template <class Rule>
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t origin = 0)
      : bytes_(bytes), origin_(origin) {}

  bool Ok() const { return !error_; }
  const std::optional<ReadError<Rule>>& Error() const { return error_; }
  std::size_t Offset() const { return origin_ + pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

  // Records a failure at `offset` unless an earlier one is kept already.
  void FailAt(std::size_t offset, Rule rule, std::string detail) {
    if (!error_) error_ = ReadError<Rule>{offset, rule, std::move(detail)};
  }
  void Fail(Rule rule, std::string detail) { FailAt(Offset(), rule, std::move(detail)); }

  // True when `n` more bytes remain; otherwise records "needs n bytes, m remain" under `rule`.
  bool Need(std::size_t n, Rule rule) {
    if (!Ok()) return false;
    if (n <= Remaining()) return true;
    Fail(rule, "needs " + std::to_string(n) + " bytes, " + std::to_string(Remaining()) +
                   " remain");
    return false;
  }

  std::uint8_t U8(Rule rule) { return static_cast<std::uint8_t>(Little(1, rule)); }
  std::uint16_t U16LE(Rule rule) { return static_cast<std::uint16_t>(Little(2, rule)); }
  std::uint32_t U32LE(Rule rule) { return static_cast<std::uint32_t>(Little(4, rule)); }
  std::int16_t I16LE(Rule rule) { return static_cast<std::int16_t>(U16LE(rule)); }
  std::int32_t I32LE(Rule rule) { return static_cast<std::int32_t>(U32LE(rule)); }

  std::span<const std::uint8_t> Span(std::size_t n, Rule rule) {
    if (!Need(n, rule)) return {};
    auto part = bytes_.subspan(pos_, n);
    pos_ += n;
    return part;
  }

  bool Skip(std::size_t n, Rule rule) { return Need(n, rule) && (pos_ += n, true); }

 private:
  std::uint64_t Little(std::size_t n, Rule rule) {
    if (!Need(n, rule)) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i) value |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += n;
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t origin_;
  std::size_t pos_ = 0;
  std::optional<ReadError<Rule>> error_;
};

}  // namespace forms
