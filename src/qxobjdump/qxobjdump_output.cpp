#include "qxobjdump_output.h"

void Output::hexRight(uint64_t value, unsigned width) {
  unsigned digits = 1;
  for (uint64_t v = value >> 4; v; v >>= 4)
    ++digits;
  for (unsigned i = digits; i < width; ++i)
    mText += ' ';
  appendHex(mText, value, 0);
}

void Output::flush() {
  if (mSink && !mText.empty() && std::fwrite(mText.data(), 1, mText.size(), mSink) != mText.size())
    mFailed = true;
  mText.clear();
}

bool Output::failed() {
  flush();
  if (mSink && std::fflush(mSink) != 0)
    mFailed = true;
  return mFailed;
}
