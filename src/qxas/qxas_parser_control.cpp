// Message and control directives: messages raised by the source itself
// (.err, .error, .warning, .fail), text printed while assembling (.print),
// the early end of a file (.end) and the inclusion of another file
// (.include).
#include "qxas_parser.h"

#include "qxas_compilation_unit_data.h"
#include "qxas_expression_calculator.h"
#include "qxas_instruction.h"
#include "qxas_listing.h"

#include <iostream>

namespace {

// Deepest nesting of included files, the main file counted. Each level holds
// an open file and a frame of the statement loop; a file that includes
// itself without a guard ends here instead of exhausting either.
constexpr size_t kMaxIncludeDepth = 64;

// Most files one run may include. The depth limit alone still allows a file
// that includes itself twice to open 2^64 files; this bounds the time such a
// source takes while leaving room for any sensible generated input.
constexpr uint64_t kMaxIncludeCount = 10000;

// .fail values from this one up are warnings, below it errors.
constexpr int64_t kFailWarningThreshold = 500;

} // namespace

// .include "file"
void Parser::parseIncludeDirective(const Location&) {
  if (tag() != Token::TAG_STRING) {
    mCuData->messageList.addError(
        mLook->location(), "expected name of file in double qoutes; got '" + lookText() + "'");
    move('\n');
    return;
  }
  const std::string fileName = mLook->toStringToken()->str();
  const Location nameLocation = mLook->location();
  move();
  if (!isNewLine())
    return;
  if (mLexer->fileDepth() >= kMaxIncludeDepth) {
    mCuData->messageList.addError(nameLocation, "too deeply nested .include of '" + fileName + "'");
    return;
  }
  if (mIncludeCount >= kMaxIncludeCount) {
    mCuData->messageList.addError(nameLocation, "too many files included; .include of '" +
                                                    fileName + "' exceeds the limit of " +
                                                    std::to_string(kMaxIncludeCount));
    return;
  }
  // The statement loop goes on with the included file's first token; after
  // its end of file, with the line after this one. A file that can't be
  // opened has been reported by the lexer.
  const uint32_t line = mLook->location().line; // of the end of this line
  if (!mLexer->insertFile(fileName))
    return;
  ++mIncludeCount;
  const uint32_t file = mLexer->location().file;
  if (!mOptions.depFileName.empty())
    mCuData->includedFiles.push_back(FileNameVector::get().at(file));
  if (mListing) {
    mListing->includeAt(line);
    mListing->fileStarts(file);
  }
}

// .end
void Parser::parseEndDirective(const Location& location) {
  if (mListing)
    mListing->endsAt(location.line);
  // The rest of the file is not read, the rest of this line included. The
  // lexer then delivers the file's closing end of line and its end of file;
  // the end of line is the token this statement ends on. When the end of
  // line of the .end line was that closing one already, it stays current.
  mLexer->end();
  if (tag() != '\n')
    move();
}

// .err
void Parser::parseErrDirective() {
  mCuData->messageList.addError(mLook->location(), ".err encountered");
  isNewLine();
}

// .error ["text"]
void Parser::parseErrorDirective() {
  if (tag() == '\n') {
    mCuData->messageList.addError(mLook->location(), ".error directive invoked in source file");
    return;
  }
  if (isNotString()) {
    move('\n');
    return;
  }
  mCuData->messageList.addError(mLook->location(), mLook->toStringToken()->str());
  move();
  isNewLine();
}

// .warning ["text"]
void Parser::parseWarningDirective() {
  if (tag() == '\n') {
    mCuData->messageList.addWarning(mLook->location(), ".warning directive invoked in source file");
    return;
  }
  if (isNotString()) {
    move('\n');
    return;
  }
  mCuData->messageList.addWarning(mLook->location(), mLook->toStringToken()->str());
  move();
  isNewLine();
}

// .fail expression
void Parser::parseFailDirective() {
  ExpressionPtr expression = parseExpression();
  if (!expression) {
    move('\n');
    return;
  }
  int64_t value = 0;
  if (!AbsoluteExpression(mAbsSection, mCuData->symtab.get(), &mCuData->messageList,
                          expression.get(), false, &value, nullptr)) {
    move('\n');
    return;
  }
  const std::string text = ".fail " + std::to_string(value) + " encountered";
  if (value >= kFailWarningThreshold)
    mCuData->messageList.addWarning(expression->location(), text);
  else
    mCuData->messageList.addError(expression->location(), text);
  isNewLine();
}

// .print "text"
void Parser::parsePrintDirective() {
  if (isNotString()) {
    move('\n');
    return;
  }
  // Written at once, while parsing; the diagnostics come out later. When
  // the object goes to the standard output, nothing else may go there.
  const std::string& text = mLook->toStringToken()->str();
  std::ostream& out = mOptions.outputToStdout ? std::cerr : std::cout;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out << std::endl;
  move();
  isNewLine();
}
