// Files written beside their final name and renamed into place, and what a
// signal leaves behind while the object is being written.
#include "run_fixture.h"

#include "qx_output_file.h"
#include "qxas_handler.h"
#include "qxas_options.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
  const std::vector<uint8_t> bytes = readFile(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(OutputFile, NothingUnderTheFinalNameUntilCommitted) {
  ScratchDir dir;
  const std::string path = dir.file("out.o");
  writeText(path, "old");
  {
    OutputFile file(path);
    ASSERT_TRUE(file.create());
    // Beside the final name, which still holds the old contents.
    EXPECT_EQ(std::filesystem::path(file.tempPath()).parent_path(),
              std::filesystem::path(path).parent_path());
    EXPECT_EQ(entries(dir.file("")).size(), 2u);
    EXPECT_EQ(readText(path), "old");
    ASSERT_TRUE(file.writeAndCommit("new"));
  }
  EXPECT_EQ(readText(path), "new");
  EXPECT_EQ(entries(dir.file("")), std::set<std::string>{"out.o"});
  // Permissions of any new file, not those of a private temporary one.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

TEST(OutputFile, DiscardedOrDestroyedLeavesTheNameAsItWas) {
  ScratchDir dir;
  const std::string path = dir.file("out.o");
  {
    OutputFile file(path);
    ASSERT_TRUE(file.create());
  }
  EXPECT_TRUE(entries(dir.file("")).empty());
  writeText(path, "old");
  OutputFile file(path);
  ASSERT_TRUE(file.create());
  file.discard();
  EXPECT_EQ(entries(dir.file("")), std::set<std::string>{"out.o"});
  EXPECT_EQ(readText(path), "old");
}

TEST(OutputFile, LinkIsReplacedNotWrittenThrough) {
  ScratchDir dir;
  const std::string target = dir.file("target");
  const std::string link = dir.file("link");
  writeText(target, "precious");
  ASSERT_EQ(::symlink("target", link.c_str()), 0);
  OutputFile file(link);
  ASSERT_TRUE(file.create());
  ASSERT_TRUE(file.writeAndCommit("new"));
  EXPECT_EQ(readText(target), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readText(link), "new");
}

TEST(OutputFile, MissingDirectoryIsReported) {
  ScratchDir dir;
  OutputFile file(dir.file("none/out.o"));
  EXPECT_FALSE(file.create());
  EXPECT_EQ(file.lastError(), "No such file or directory");
}

// SIGTERM arrives while the object is being written: the process ends by
// the signal, and neither a partial object nor the temporary file nor the
// object of an earlier run is left.
TEST(OutputFileDeathTest, SignalWhileWritingLeavesNoObject) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScratchDir dir;
  const std::string source = dir.file("src.s");
  const std::string object = dir.file("src.o");
  writeText(source, ".data\n.fill 100000, 1, 0x55\n.text\n.byte 1\n");
  writeText(object, "object of an earlier run");
  auto run = [&] {
    std::string input = source, output = object;
    char app[] = "qx-as-j6", o[] = "-o";
    char* argv[] = {app, o, output.data(), input.data(), nullptr};
    Options options;
    if (ParseCommandLine(4, argv, options) >= 0)
      std::_Exit(2);
    Handler handler;
    handler.setMidwayHook([] { std::raise(SIGTERM); });
    handler.make(options);
    std::_Exit(3); // not reached: the signal ends the process
  };
  EXPECT_EXIT(run(), testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(entries(dir.file("")), std::set<std::string>{"src.s"});
}

} // namespace
