// One assembly run: owns the run's tables and drives the stages in order.
#pragma once

#include "qxas_options.h"

#include <memory>
#include <string>

class CompilationUnitData;
class DebugInfoProducer;

class Handler {
public:
  // Runs the whole pipeline for one command line; returns the error count.
  int make(const Options& options);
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
};
