// File 0 names the tool: messages without a source position print it. A run
// of the assembler registers it before any source, but the unit tests share
// one process, and a test that makes positions in files of its own may come
// first. This registers the tool's name before every test, as a run does.
#include "qx_location.h"
#include "qxas.h"

#include <gtest/gtest.h>

namespace {

class ToolNameIsFileZero : public ::testing::Environment {
public:
  void SetUp() override {
    if (FileNameVector::get().size() == 0)
      Location{TOOL_NAME};
  }
};

[[maybe_unused]] ::testing::Environment* const kToolNameIsFileZero =
    ::testing::AddGlobalTestEnvironment(new ToolNameIsFileZero);

} // namespace
