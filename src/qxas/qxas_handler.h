// One assembly run: owns the run's tables and drives the stages in order.
#pragma once

#include "qxas_options.h"

class CompilationUnitData;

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
};
