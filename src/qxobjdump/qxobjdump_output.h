// The text the dumper prints, gathered in one string and handed to the
// standard output in large pieces; with no stream it is dropped (the fuzz
// target reads objects without printing them).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "qx_helpers.h"

class Output {
public:
  explicit Output(std::FILE* sink) : mSink(sink) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() { flush(); }

  std::string& text() { return mText; }
  Output& operator<<(std::string_view s) {
    mText.append(s.data(), s.size());
    return *this;
  }
  Output& operator<<(char c) {
    mText += c;
    return *this;
  }
  // `width` lower-case hexadecimal digits, zero-padded (more when needed).
  void hex(uint64_t value, unsigned width) { appendHex(mText, value, width); }
  // Right-aligned in `width` columns, blank-padded.
  void hexRight(uint64_t value, unsigned width);
  void decimal(uint64_t value) { appendDecimal(mText, value); }

  // Hands the text to the stream once it has grown large.
  void maybeFlush() {
    if (mText.size() >= kFlushSize)
      flush();
  }
  void flush();
  // Whether a piece could not be written; the stream is flushed first.
  bool failed();

private:
  static constexpr size_t kFlushSize = size_t(1) << 20;
  std::FILE* mSink;
  std::string mText;
  bool mFailed = false;
};
