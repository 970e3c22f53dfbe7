// How one run spends threads and memory: the sizes above which a stage works
// on several threads, how many it may use, and how data operands are kept
// between stages. The run holds one record, filled from the command line
// (--threads, and the hidden --tune of tests and benchmarks); no setting
// here changes what a run prints or writes, only how fast and how lean.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Tuning {
  // Threads of the run in all, the main one included. 1: every stage on the
  // main thread, and no other thread at all, not even the memory pool's.
  // 0: one per processor the process may run on (its affinity mask).
  unsigned threads = 0;

  // Operands after layout: with at least calcMinOperands (about: values and
  // commands) they are calculated on at most calcThreads threads, each
  // taking about calcChunkOperands at a time. The calculation mostly waits
  // for memory; past eight threads it buys no wall time on the large
  // sources measured, only processor time.
  size_t calcMinOperands = size_t(1) << 15;
  size_t calcChunkOperands = 1024;
  unsigned calcThreads = 8;

  // Section images: with fillMinBytes of contents in all they are filled on
  // at most fillThreads threads, a section in parts of whole blocks of at
  // least fillPartBytes. Each thread holds the bytes of its part until the
  // part is in the image; past four, threads bought no wall time, only
  // processor time and bytes held.
  size_t fillMinBytes = size_t(1) << 20;
  uint64_t fillPartBytes = uint64_t(64) << 10;
  unsigned fillThreads = 4;

  // The object's symbol table and relocations: a table of at least
  // tableMinRuns runs of entries (symbols or relocations a thread takes at
  // a time) is written on at most tableThreads threads.
  size_t tableMinRuns = 4;
  size_t tableSymbolsPerRun = 8192;
  size_t tableRelocationsPerRun = size_t(1) << 14;
  unsigned tableThreads = 16;

  // The memory pool faults in its next chunk on a thread of its own.
  bool poolFeeder = true;

  // Operands of data directives that name a symbol are kept packed between
  // the stages that work on them (a few dozen bytes instead of a tree).
  bool packOperands = true;

  // Plain integer operands of data directives are kept as the bytes they
  // become (a few bytes, written into the image as they are) instead of as
  // values. The run turns it off while the section listing (-v) is asked
  // for, which prints each value as it was written.
  bool constantBytes = true;

  // The bytes of raw items are given back as soon as their part of the
  // image is filled, so that they and the image are not held in full at
  // once. The run turns it off while the section listing (-v) is asked for,
  // which prints the items after the object is written.
  bool releaseFilledBytes = true;

  // How much one data item may hold, in units; 0: as much as an item can.
  // Tests make items small to see them cut.
  uint64_t itemUnits = 0;

  // The processors the process may run on: the count of its affinity mask
  // (at least 1).
  static unsigned affinityProcessors();
  // The threads of the run in all: `threads`, or affinityProcessors().
  unsigned runThreads() const { return threads ? threads : affinityProcessors(); }
  // Threads in all (the calling one included) for a stage allowed `cap`.
  unsigned stageThreads(unsigned cap) const {
    const unsigned run = runThreads();
    return cap < run ? cap : run;
  }
  // Whether the pool may start its thread.
  bool poolThread() const { return poolFeeder && runThreads() > 1; }

  // Applies one word of --tune (see qxas_tuning.cpp): a switch, or a cap
  // NAME=N on the threads of one stage; false for a word it does not know.
  bool apply(const std::string& word);
  // The words of --tune, one a line: "off: --tune=WORD: what it switches
  // off" (read by bench/run.py), then "cap: --tune=NAME=N: what it caps".
  static std::string describe();
};
