#include "qxas_source_info.h"

#include "qxas.h"
#include "qxas_section.h"

#include <cassert>

namespace {

std::ostream& printOr(std::ostream& out, const Expression* expr, const char* missing) {
  return expr ? expr->print(out) : out << missing;
}

} // namespace

std::ostream& SourceFile::print(std::ostream& out) const {
  out << "  .file ";
  printOr(out, mFileIndex.get(), "<UNDEF NUMBER>");
  return out << " \"" << mFileName << '"';
}

std::ostream& SourceLoc::print(std::ostream& out) const {
  out << "  .loc ";
  printOr(out, mFileIndex.get(), "<UNDEF FILE INDEX>") << ' ';
  printOr(out, mLineNumber.get(), "<UNDEF LINE NUMBER>") << ' ';
  if (mColumnNumber)
    mColumnNumber->print(out) << ' ';
  if (mIsBB)
    out << "basic_block ";
  if (mIsPE)
    out << "prologue_end ";
  if (mIsEB)
    out << "epilogue_begin ";
  if (mIsStmt)
    mIsStmt->print(out << "is_stmt ") << ' ';
  if (mIsa)
    mIsa->print(out << "isa ") << ' ';
  if (mDiscriminator)
    mDiscriminator->print(out << "discriminator ") << ' ';
  if (!mAddress)
    return out << "; <UNDEF ADDR>: ";
  const Section* section = getResultSection(mAddress.get());
  out << ";  (" << (section ? section->strName() : std::string(UND_SECTION_NAME)) << '+';
  return mAddress->print(out) << ')';
}

void SourceInfoList::addSourceInfo(SourceInfoPtr record) {
  assert(record && "null pointer source info");
  mSrcInfo.push_back(std::move(record));
}

std::ostream& SourceInfoList::print(std::ostream& out) const {
  for (const SourceInfoPtr& record : mSrcInfo)
    record->print(out) << '\n';
  return out;
}
