#include "qxas_handler.h"

#include "qx_helpers.h"
#include "qx_location.h"
#include "qx_output_file.h"
#include "qx_pool.h"
#include "qxas.h"
#include "qxas_code_generator.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_debug_info_producer.h"
#include "qxas_expression_calculator.h"
#include "qxas_j6_arch_parser.h"
#include "qxas_j6_arch_semantic.h"
#include "qxas_j6_architecture.h"
#include "qxas_listing.h"
#include "qxas_message_printer.h"
#include "qxas_operand_calculation.h"
#include "qxas_section_image.h"

#include <cassert>
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

bool Handler::initCompilationUnitData(const Options& options, CompilationUnitData* cuData) {
  QX_ASSERT(options.arch == "J6", "unknown cpu");
  cuData->arch = std::make_unique<J6Architecture>(&cuData->wordMap);
  cuData->sectab->setBigEndian(cuData->arch->encoding() == Encoding::eBIG_ENDIAN);
  // File 0 names the tool, so messages without a source position say who
  // reported them.
  Location location(TOOL_NAME);
  struct Fixed {
    const char* name;
    SectionType type;
    SectionFlag flags;
    bool withSymbol;
  };
  const Fixed fixed[] = {
      {ABS_SECTION_NAME, SectionType::stABS, sfN, false},
      {COMMON_SECTION_NAME, SectionType::stCOMMON, sfN, false},
      {TEXT_SECTION_NAME, SectionType::stPROGBITS, sfA | sfE, true},
      {DATA_SECTION_NAME, SectionType::stPROGBITS, sfA | sfW, true},
      {BSS_SECTION_NAME, SectionType::stNOBITS, sfA | sfW, true},
  };
  for (const Fixed& f : fixed)
    AddSection(*cuData->sectab, f.withSymbol ? cuData->symtab.get() : nullptr,
               cuData->messageList, location, cuData->wordMap.get(f.name), f.type, f.flags, 0);
  return true;
}

namespace {

Section* absoluteSection(CompilationUnitData* cuData) {
  SectionPtr abs = cuData->sectab->get(cuData->wordMap.get(ABS_SECTION_NAME));
  assert(abs && "absolute section not defined");
  return abs.get();
}

// The value must be a plain number; it is checked, not kept.
void checkAbsolute(Section* abs, CompilationUnitData* cuData, Expression* expression) {
  AbsoluteExpression(abs, cuData->symtab.get(), &cuData->messageList, expression, false, nullptr,
                     nullptr);
}

} // namespace

void Handler::calculateSectionExpressions(CompilationUnitData* cuData) {
  OperandCalculation(absoluteSection(cuData), cuData->symtab.get(), &cuData->messageList,
                     cuData->tuning)
      .run(*cuData->sectab);
}

void Handler::calculateSymbolValues(CompilationUnitData* cuData) {
  Section* abs = absoluteSection(cuData);
  ExpressionCalculator calculator(abs, cuData->symtab.get(), &cuData->messageList);
  calculator.setIsAfterParsing(true);
  for (Symbol& symbol : *cuData->symtab) {
    if (symbol.size())
      checkAbsolute(abs, cuData, symbol.size());
    // Without a definition, or with one reduced to a number, the symbol
    // step would change nothing and say nothing.
    const Expression* definition = symbol.value();
    if (definition && (!definition->isCalculated() || !definition->eNode()->isNumber())) {
      bool isOk = false;
      calculator.calculate(symbol.name(), symbol.valueIndex(), isOk);
    }
    if (symbol.bind() == sbNONE)
      symbol.setBind(getResultSection(symbol.value()) ? sbLOCAL : sbGLOBAL);
  }
}

namespace {

// Makes a debug section the source did not supply. Sections made after layout
// are formed at once (empty), like every other section by now; null when the
// section symbol could not be made (reported).
Section* makeDebugSection(CompilationUnitData* cuData, const Location& location, WordPtr name) {
  SectionPtr section = AddSection(*cuData->sectab, cuData->symtab.get(), cuData->messageList,
                                  location, name, SectionType::stPROGBITS, sfN, 0);
  if (!section)
    return nullptr;
  section->form();
  return section.get();
}

bool hasData(const SectionPtr& section) { return section->size() != 0; }

} // namespace

std::shared_ptr<DebugInfoProducer> Handler::checkDebugInformation(const std::string& inputFileName,
                                                                  CompilationUnitData* cuData) {
  if (cuData->sourceInfoList->empty())
    return nullptr;

  // Section-level problems have no source position: they print under the
  // tool's name (file 0).
  const Location location;
  MessageList& messages = cuData->messageList;
  const WordPtr infoName = cuData->wordMap.get(DEBUG_INFO_SECTION_NAME);
  const WordPtr abbrevName = cuData->wordMap.get(DEBUG_ABBREV_SECTION_NAME);
  const WordPtr lineName = cuData->wordMap.get(DEBUG_LINE_SECTION_NAME);
  const SectionPtr info = cuData->sectab->get(infoName);
  const SectionPtr abbrev = cuData->sectab->get(abbrevName);
  const SectionPtr line = cuData->sectab->get(lineName);
  const std::string duplicateLine =
      std::string("duplicate ") + DEBUG_LINE_SECTION_NAME + " sections";

  if (info && abbrev) {
    // A compiler's own compile unit: the line program is ours to write, into
    // an empty .debug_line.
    if (!line) {
      if (!makeDebugSection(cuData, location, lineName))
        return nullptr;
      messages.addWarning(location, std::string("empty ") + DEBUG_LINE_SECTION_NAME +
                                        " section not found in source code; debug information "
                                        "may be incorrect");
    } else if (hasData(line)) {
      messages.addError(location, duplicateLine);
      return nullptr;
    }
  } else if (info || abbrev) {
    // One of the pair without the other cannot describe a compile unit.
    const SectionPtr& present = info ? info : abbrev;
    const char* missing = info ? DEBUG_ABBREV_SECTION_NAME : DEBUG_INFO_SECTION_NAME;
    if (!hasData(present))
      messages.addError(location, present->strName() + " section is empty");
    messages.addError(location, std::string(missing) + " section not found in source code");
    return nullptr;
  } else {
    if (line && hasData(line)) {
      messages.addError(location, duplicateLine);
      return nullptr;
    }
    // An empty .debug_line alone is completed like no debug section at all:
    // the object writer needs all three.
    if (!makeDebugSection(cuData, location, infoName) ||
        !makeDebugSection(cuData, location, abbrevName) ||
        (!line && !makeDebugSection(cuData, location, lineName)))
      return nullptr;
  }

  const uint64_t targetEndian = cuData->arch->encoding() == Encoding::eBIG_ENDIAN
                                    ? DebugInfoProducer::kTargetBigEndian
                                    : DebugInfoProducer::kTargetLittleEndian;
  auto producer = std::make_shared<SrcDebugInfoProducer>(inputFileName, targetEndian);

  Section* abs = absoluteSection(cuData);
  Symtab* symtab = cuData->symtab.get();
  ExpressionCalculator calculator(abs, symtab, &messages);
  // An absent field counts as 0; a failed one has been reported. Nearly every
  // field is a plain constant, which is its own absolute value: reading it
  // directly spares a reduction per field on sources with a .loc per line.
  auto field = [&](Expression* expression, int64_t& value) {
    value = 0;
    if (!expression)
      return true;
    const ENode* root = expression->eNode().get();
    if (root->isNumber()) {
      const auto* number = static_cast<const ENNode*>(root);
      if (number->getSection() == abs && !number->isRealNumber()) {
        value = number->value();
        return true;
      }
    }
    return AbsoluteExpression(abs, symtab, &messages, expression, false, &value, nullptr);
  };
  // Rows refused while no file was registered yet. If none is registered by
  // the end, the source simply lacks numbered .file directives: one error
  // says so instead of one per row.
  bool anyFile = false;
  std::vector<std::pair<Location, std::string>> refusedWithoutFile;
  for (const SourceInfoPtr& record : *cuData->sourceInfoList) {
    const auto* loc = dynamic_cast<const SourceLoc*>(record.get());
    if (!loc) {
      const auto* file = dynamic_cast<const SourceFile*>(record.get());
      int64_t number = 0;
      if (file && file->fileIndex() && field(file->fileIndex(), number)) {
        if (producer->addFile(number, file->fileName()))
          anyFile = true;
        else
          messages.addError(file->fileIndex()->location(), producer->lastError());
      }
      continue;
    }
    Expression* address = loc->address();
    assert(address && "null pointer");
    bool isOk = calculator.calculate(address, nullptr, true);
    const Section* section = nullptr;
    if (isOk) {
      section = getResultSection(address);
      if (!section || !section->isText()) {
        messages.addError(address->location(), "invalid section for dwarf location address");
        isOk = false;
      }
    }
    // Every field is evaluated, so that all their errors are reported.
    int64_t fileIndex, lineNumber, column, isStmt, isa, discriminator;
    isOk &= field(loc->fileIndex(), fileIndex);
    isOk &= field(loc->lineNumber(), lineNumber);
    isOk &= field(loc->columnNumber(), column);
    isOk &= field(loc->isStmt(), isStmt);
    isOk &= field(loc->isa(), isa);
    isOk &= field(loc->discriminator(), discriminator);
    if (!isOk)
      continue;
    if (!producer->addLine(section->name(), static_cast<uint64_t>(getResult(address, 4, nullptr)),
                           fileIndex, static_cast<uint64_t>(lineNumber), column, isStmt,
                           loc->isBB(), loc->isPE(), loc->isEB(), static_cast<uint64_t>(isa),
                           static_cast<uint64_t>(discriminator))) {
      if (anyFile || fileIndex < 1)
        messages.addError(address->location(), producer->lastError());
      else
        refusedWithoutFile.emplace_back(address->location(), producer->lastError());
    }
  }
  if (!anyFile && !refusedWithoutFile.empty())
    messages.addError(Location(), "no file registered for dwarf line information; use .file "
                                  "with a number");
  else
    for (const auto& refused : refusedWithoutFile)
      messages.addError(refused.first, refused.second);
  return producer;
}

int Handler::make(const Options& options) {
  // The run's tables are many small objects; a process that ends right after
  // the run leaves them to the system instead of taking them apart one by
  // one. They are kept behind a holder that is itself never destroyed: a
  // plain static would take them apart at exit all the same. Reachable from
  // it, they are not counted by leak checkers. A later kept run replaces
  // (and releases) the tables of the one before.
  static std::unique_ptr<CompilationUnitData>& keptAtExit =
      *new std::unique_ptr<CompilationUnitData>;
  auto tables = std::make_unique<CompilationUnitData>();
  CompilationUnitData& cuData = *tables;
  cuData.tuning = options.tuning;
  if (options.do_verbose) {
    // The listing prints each value as written, and comes after the image.
    cuData.tuning.constantBytes = false;
    cuData.tuning.releaseFilledBytes = false;
  }
  SmallPool::setFeederAllowed(cuData.tuning.poolThread());
  struct Release {
    std::unique_ptr<CompilationUnitData>& tables;
    bool keep;
    ~Release() {
      if (keep)
        keptAtExit = std::move(tables);
    }
  } release{tables, !mReleaseTables};
  // An object from an earlier run must not survive a failed one, nor one
  // ended by a signal; a successful run replaces it in one step.
  RemovedOnSignal staleOutput;
  if (options.outputId.valid)
    staleOutput.hold(options.outputFileName);
  try {
    runStages(options, &cuData);
  } catch (const std::bad_alloc&) {
    // Whatever was reported before still reaches the user, this last.
    cuData.messageList.addError(Location(), "out of memory", UINT32_MAX);
  }
  if (cuData.outputIncluded)
    staleOutput.release();
  const MessagePrinter printer = messagePrinter(options, cuData);
  const int errors = failures(options, printer, cuData);
  if (errors != 0) {
    // Only the file that stood there at the start: an object this run wrote
    // (after errors of the image filling) stays.
    if (options.outputId.valid && !cuData.outputIncluded &&
        FileStat(options.outputFileName).id() == options.outputId)
      std::remove(options.outputFileName.c_str());
  }
  printer.print(cuData.messageList, std::cerr);
  return errors;
}

MessagePrinter Handler::messagePrinter(const Options& options, const CompilationUnitData& cuData) {
  return MessagePrinter(options.diagnostics, options.noWarn, &cuData.sourceTexts);
}

int Handler::failures(const Options& options, const MessagePrinter& printer,
                      const CompilationUnitData& cuData) {
  const int errors = cuData.messageList.errorCount();
  // With --fatal-warnings every warning printed counts as an error.
  return options.fatalWarnings ? errors + printer.warningCount(cuData.messageList) : errors;
}

namespace {

// What messages and the listing call the source.
std::string sourceName(const Options& options) {
  return options.inputFromStdin ? STDIN_NAME : options.inputFileName;
}

// A file name as a word of a make rule: blanks and '#' behind a backslash
// (with the backslashes before a blank doubled), '$' doubled.
std::string makeWord(const std::string& name) {
  std::string out;
  size_t backslashes = 0;
  for (char c : name) {
    if (c == ' ' || c == '\t') {
      out.append(backslashes + 1, '\\');
    } else if (c == '#') {
      out += '\\';
    } else if (c == '$') {
      out += '$';
    }
    backslashes = c == '\\' ? backslashes + 1 : 0;
    out += c;
  }
  return out;
}

// The rule of the dependency file: the object, then the source and every file
// it included, each once, one to a line. Empty, with `bad` set, when a name
// can't be written in a make rule at all.
std::string dependencyRule(const Options& options, const CompilationUnitData& cuData,
                           std::string& bad) {
  std::vector<std::string> files;
  // The standard input is no file make could look at.
  if (!options.inputFromStdin)
    files.push_back(options.inputFileName);
  files.insert(files.end(), cuData.includedFiles.begin(), cuData.includedFiles.end());
  std::string rule = makeWord(options.outputFileName) + ":";
  std::unordered_set<std::string> seen;
  for (const std::string& file : files) {
    if (!seen.insert(file).second)
      continue;
    if (file.find_first_of("\n\r") != std::string::npos) {
      bad = file;
      return "";
    }
    rule += (seen.size() == 1 ? " " : " \\\n ") + makeWord(file);
  }
  return rule + "\n";
}

} // namespace

void Handler::runStages(const Options& options, CompilationUnitData* cuDataPtr) {
  CompilationUnitData& cuData = *cuDataPtr;
  if (!initCompilationUnitData(options, &cuData))
    return;
  if (options.doListing)
    cuData.listing = std::make_unique<Listing>();
  const MessagePrinter printer = messagePrinter(options, cuData);
  auto failed = [&]() { return failures(options, printer, cuData) != 0; };
  {
    J6ArchParser parser(options, &cuData);
    parser.parse();
  }
  // Parsing made nearly all of the run's small objects: the pool's spare
  // chunk would only add to the peak of the stages to come.
  SmallPool::dropSpareChunk();
  if (failed())
    return;
  J6ArchSemantic(&cuData).check();
  if (failed())
    return;
  cuData.sectab->form(cuData.messageList);
  if (failed())
    return;
  // Handed to the code generator, which writes the line information.
  std::shared_ptr<DebugInfoProducer> producer = checkDebugInformation(sourceName(options), &cuData);
  if (failed())
    return;
  if (producer)
    producer->setPrefixMap(options.debugPrefixMap);
  calculateSectionExpressions(&cuData);
  calculateSymbolValues(&cuData);
  if (failed())
    return;

  // Errors of the image filling are printed at the end; the object is still
  // written. A warning made fatal stops the run here.
  cuData.arch->fillSectionImageTable(cuData.sectab.get(), cuData.secImgtab.get(),
                                     cuData.symtab.get(), cuData.reltab.get(), cuData.tuning);
  if (options.fatalWarnings && printer.warningCount(cuData.messageList) != 0)
    return;
  if (options.do_tcom) {
    struct RawListing {
      const char* section;
      const char* file;
    };
    for (const RawListing& listing : {RawListing{DATA_SECTION_NAME, "tcom.idm.txt"},
                                      RawListing{TEXT_SECTION_NAME, "tcom.ipm.txt"}})
      if (auto image = cuData.secImgtab->get(cuData.wordMap.get(listing.section)))
        writeSection(*image, listing.file, &cuData);
  }

  // The listing and the dependencies are put together now: writing the object
  // gives the images' memory back. Their files are made before the object, so
  // that one that can't be made fails the run before an object is written,
  // and are filled only once the run has succeeded.
  const bool filled = cuData.messageList.errorCount() == 0;
  const std::string listing =
      cuData.listing && filled
          ? cuData.listing->format(sourceName(options), cuData, cuData.sourceTexts)
          : std::string();
  std::string dependencies;
  OutputFile listingFile(options.listingFileName);
  OutputFile dependencyFile(options.depFileName);
  if (!options.depFileName.empty()) {
    std::string bad;
    dependencies = dependencyRule(options, cuData, bad);
    if (dependencies.empty()) {
      cuData.messageList.addError(Location(), "can't write dependency file '" +
                                                  options.depFileName + "': the file name '" + bad +
                                                  "' holds an end of line");
      return;
    }
  }
  auto cannotWrite = [&](const OutputFile& file) {
    cuData.messageList.addError(Location(), std::string("can't write ") +
                                                (&file == &listingFile ? "listing" : "dependency") +
                                                " file '" + file.finalPath() +
                                                "': " + file.lastError());
  };
  for (OutputFile* file : {&listingFile, &dependencyFile})
    if (!file->finalPath().empty() && !file->create()) {
      cannotWrite(*file);
      return;
    }

  {
    CodeGenerator generator(&cuData, producer);
    if (mMidwayHook)
      generator.setMidwayHook(mMidwayHook);
    if (options.outputToStdout)
      generator.generateToStandardOutput();
    else
      generator.generate(options.outputFileName);
    if (!generator.getError().empty())
      cuData.messageList.addError(Location(), generator.getError());
  }
  if (cuData.messageList.errorCount() == 0) {
    if (options.doListing && options.listingFileName.empty())
      std::cout << listing << std::flush;
    for (OutputFile* file : {&listingFile, &dependencyFile})
      if (!file->finalPath().empty() &&
          !file->writeAndCommit(file == &listingFile ? listing : dependencies))
        cannotWrite(*file);
    // A run that failed here leaves no object either.
    if (cuData.messageList.errorCount() != 0 && !options.outputToStdout)
      std::remove(options.outputFileName.c_str());
  }
  if (options.do_verbose)
    cuData.sectab->print(std::cout);
}

void Handler::writeSection(const SectionImage& image, const std::string& fileName,
                           CompilationUnitData* cuData) {
  QX_ASSERT(cuData != nullptr, "null pointer");
  static const char kDigits[] = "0123456789ABCDEF";
  constexpr size_t kBytesPerLine = 8;
  const size_t count = image.getSize();
  const size_t lines = (count + kBytesPerLine - 1) / kBytesPerLine;
  // The whole text is built first and written at once: 16 digits and an end
  // of line per line, less the end of line of a padded last line.
  std::string text;
  text.reserve(lines * (2 * kBytesPerLine + 1));
  size_t inLine = 0;
  for (auto it = image.cbegin(); it != image.cend(); ++it) {
    text += kDigits[*it >> 4];
    text += kDigits[*it & 0xF];
    if (++inLine == kBytesPerLine) {
      text += '\n';
      inLine = 0;
    }
  }
  if (inLine != 0)
    for (; inLine < kBytesPerLine; ++inLine)
      text += "00";
  // Written beside the name and renamed over it: a file left by an earlier
  // run is replaced, never written through (it may be a link to anything).
  OutputFile file(fileName);
  if (!file.create()) {
    cuData->messageList.addError(Location(), "failed to open file '" + fileName + "' for writing");
    return;
  }
  if (!file.writeAndCommit(text))
    cuData->messageList.addError(Location(),
                                 "failed to write file '" + fileName + "': " + file.lastError());
}
