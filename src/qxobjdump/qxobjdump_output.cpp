#include "qxobjdump_output.h"

void Output::hexRight(uint64_t value, unsigned width) {
  unsigned digits = 1;
  for (uint64_t v = value >> 4; v; v >>= 4)
    ++digits;
  for (unsigned i = digits; i < width; ++i)
    mText += ' ';
  appendHex(mText, value, 0);
}

void Output::padTo(size_t lineStart, size_t column) {
  const size_t used = mText.size() - lineStart;
  mText.append(used < column ? column - used : 1, ' ');
}

void Output::flush() {
  if (mSink && !mText.empty())
    std::fwrite(mText.data(), 1, mText.size(), mSink);
  mText.clear();
}
