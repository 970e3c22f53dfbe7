// Records of the .file and .loc directives. They assemble nothing: each is
// appended to the run's SourceInfoList in source order and turned into line
// information once the sections are formed. Every field the source writes is
// kept as an unevaluated expression; the address of a .loc is a number node
// relative to the data block that was current at the directive.
#pragma once

#include "qxas_expression.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class SourceInfo {
public:
  virtual ~SourceInfo() = default;
  // Debugging dump of the record, without an end of line.
  virtual std::ostream& print(std::ostream& out) const = 0;

protected:
  SourceInfo() = default;
};

using SourceInfoPtr = std::unique_ptr<SourceInfo>;

// .file number "name"
class SourceFile : public SourceInfo {
public:
  SourceFile(std::string fileName, ExpressionPtr fileIndex)
      : mFileName(std::move(fileName)), mFileIndex(std::move(fileIndex)) {}

  const std::string& fileName() const { return mFileName; }
  Expression* fileIndex() const { return mFileIndex.get(); }

  // "  .file 1 "name""
  std::ostream& print(std::ostream& out) const override;

private:
  std::string mFileName; // escapes already resolved
  ExpressionPtr mFileIndex;
};

// .loc file line [column] [options]. Every expression may be absent.
class SourceLoc : public SourceInfo {
public:
  SourceLoc(ExpressionPtr address, ExpressionPtr fileIndex, ExpressionPtr lineNumber,
            ExpressionPtr columnNumber, bool isBB, bool isPE, bool isEB, ExpressionPtr isStmt,
            ExpressionPtr isa, ExpressionPtr discriminator)
      : mAddress(std::move(address)), mFileIndex(std::move(fileIndex)),
        mLineNumber(std::move(lineNumber)), mColumnNumber(std::move(columnNumber)), mIsBB(isBB),
        mIsPE(isPE), mIsEB(isEB), mIsStmt(std::move(isStmt)), mIsa(std::move(isa)),
        mDiscriminator(std::move(discriminator)) {}

  // A number node: the assembling address in the block current at the
  // directive.
  Expression* address() const { return mAddress.get(); }
  Expression* fileIndex() const { return mFileIndex.get(); }
  Expression* lineNumber() const { return mLineNumber.get(); }
  Expression* columnNumber() const { return mColumnNumber.get(); }
  bool isBB() const { return mIsBB; }
  bool isPE() const { return mIsPE; }
  bool isEB() const { return mIsEB; }
  Expression* isStmt() const { return mIsStmt.get(); }
  Expression* isa() const { return mIsa.get(); }
  Expression* discriminator() const { return mDiscriminator.get(); }

  // "  .loc file line [items ]";  (section+address)"
  std::ostream& print(std::ostream& out) const override;

private:
  ExpressionPtr mAddress;
  ExpressionPtr mFileIndex;
  ExpressionPtr mLineNumber;
  ExpressionPtr mColumnNumber;
  bool mIsBB;
  bool mIsPE;
  bool mIsEB;
  ExpressionPtr mIsStmt;
  ExpressionPtr mIsa;
  ExpressionPtr mDiscriminator;
};

class SourceInfoList {
public:
  using const_iterator = std::vector<SourceInfoPtr>::const_iterator;

  void addSourceInfo(SourceInfoPtr record);
  bool empty() const { return mSrcInfo.empty(); }
  size_t size() const { return mSrcInfo.size(); }
  const_iterator begin() const { return mSrcInfo.cbegin(); }
  const_iterator end() const { return mSrcInfo.cend(); }
  const_iterator cbegin() const { return mSrcInfo.cbegin(); }
  const_iterator cend() const { return mSrcInfo.cend(); }

  // Every record on a line of its own.
  std::ostream& print(std::ostream& out) const;

private:
  std::vector<SourceInfoPtr> mSrcInfo; // in the order the directives were read
};
