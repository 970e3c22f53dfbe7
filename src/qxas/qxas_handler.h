// One assembly run: owns the run's tables and drives the stages in order.
#pragma once

#include "qxas_options.h"

#include <functional>
#include <memory>
#include <string>

class CompilationUnitData;
class DebugInfoProducer;
class SectionImage;

class Handler {
public:
  // Runs the whole pipeline for one command line; returns the error count.
  int make(const Options& options);
  // Whether make() takes its tables apart when it returns (the default). The
  // command-line tool, which exits right after, leaves them to the system.
  void setReleaseTables(bool release) { mReleaseTables = release; }
  // Seeds the run: the target, file 0 and the fixed sections.
  bool initCompilationUnitData(const Options& options, CompilationUnitData* cuData);
  // Evaluates every expression stored in section data, now that all symbols
  // are known and the sections are formed.
  void calculateSectionExpressions(CompilationUnitData* cuData);
  // Evaluates every symbol's size and value and settles default bindings.
  void calculateSymbolValues(CompilationUnitData* cuData);
  // After layout: checks the debug sections the source supplies against its
  // .file/.loc records, makes the missing ones, and registers every file and
  // row with a new line-information producer for the object writer. Empty
  // when the source has no .file/.loc records or its debug sections are
  // unusable. Problems are reported; the run stops when there are errors.
  std::shared_ptr<DebugInfoProducer> checkDebugInformation(const std::string& inputFileName,
                                                           CompilationUnitData* cuData);

  // The raw listing of a section: every byte of the image's storage, in
  // storage order, as two upper-case hexadecimal digits, eight bytes to a
  // line. A short last line is completed with "00" and has no end of line.
  // The file is replaced as a whole; one that can't be made or written is
  // reported as an error of the run.
  static void writeSection(const SectionImage& image, const std::string& fileName,
                           CompilationUnitData* cuData);

  // Handed to the code generator: called midway through writing the object.
  void setMidwayHook(std::function<void()> hook) { mMidwayHook = std::move(hook); }

private:
  // The stages of make(), each only after the one before reported no error.
  void runStages(const Options& options, CompilationUnitData* cuData);

  bool mReleaseTables = true;
  std::function<void()> mMidwayHook;
};
