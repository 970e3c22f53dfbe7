/*
 * Checks FileStat in two roles: taking path strings apart, and asking the file system about what a
 * path names. The splitting tests work on text alone, while the on-disk tests share a fixture that
 * makes a new directory with one small file and removes both afterwards.
 */
#include "qx_file_stat.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Base name and complete suffix meet at the first dot of the file name, the complete base name
// ends at the last: "a.b.s" gives "a", "b.s" and "a.b". Dots in the directory don't count, and the
// directory keeps its trailing slash.
struct SplitCase {
  const char* path;
  const char* fileName;
  const char* completeBaseName;
  const char* dir;
  const char* baseName;
  const char* completeSuffix;
};

TEST(FileStat, Splitting) {
  const SplitCase cases[] = {
      {"dir/prog.s", "prog.s", "prog", "dir/", "prog", "s"},
      {"prog", "prog", "prog", "", "prog", ""},
      {"a.b.s", "a.b.s", "a.b", "", "a", "b.s"},
      {".s", ".s", "", "", "", "s"},
      {"a.dir/prog", "prog", "prog", "a.dir/", "prog", ""},
      {"prog.tar.s", "prog.tar.s", "prog.tar", "", "prog", "tar.s"},
      {"x.o", "x.o", "x", "", "x", "o"},
      {"./x.o", "x.o", "x", "./", "x", "o"},
      {"dir/", "", "", "dir/", "", ""},
      {"", "", "", "", "", ""},
      {"/abs/p/q.s", "q.s", "q", "/abs/p/", "q", "s"},
  };
  for (const SplitCase& c : cases) {
    FileStat f(c.path);
    EXPECT_EQ(f.fileName(), c.fileName) << c.path;
    EXPECT_EQ(f.completeBaseName(), c.completeBaseName) << c.path;
    EXPECT_EQ(f.path(), c.dir) << c.path;
    EXPECT_EQ(f.baseName(), c.baseName) << c.path;
    EXPECT_EQ(f.completeSuffix(), c.completeSuffix) << c.path;
  }
  EXPECT_TRUE(FileStat(FileStat("x.o").path()).isEmpty());
}

TEST(FileStat, NoOtherRewriting) {
  FileStat f("a//b/./c");
  EXPECT_EQ(f.filePath(), "a//b/./c");
  EXPECT_EQ(f.separator(), '/');
  EXPECT_EQ(FileStat("a"), FileStat(std::string("a")));
  EXPECT_NE(FileStat("a"), FileStat("b"));
}

class FileStatOnDisk : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/qxfsXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    file = dir + "/f.s";
    FILE* fp = fopen(file.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    fputs("abc", fp);
    fclose(fp);
  }
  void TearDown() override {
    std::remove(file.c_str());
    // rmdir takes only an empty directory, so the file has to go first.
    rmdir(dir.c_str());
  }
  std::string dir, file;
};

TEST_F(FileStatOnDisk, Kinds) {
  FileStat d(dir), f(file), none(dir + "/missing");
  EXPECT_TRUE(d.isExists());
  EXPECT_TRUE(d.isDir());
  EXPECT_FALSE(d.isReg());
  EXPECT_TRUE(f.isExists());
  EXPECT_TRUE(f.isReg());
  EXPECT_FALSE(f.isDir());
  EXPECT_TRUE(f.isExistsAndReg());
  EXPECT_EQ(f.size(), 3);
  EXPECT_TRUE(f.isReadable());
  EXPECT_FALSE(none.isExists());
  EXPECT_FALSE(none.isReg());
  EXPECT_EQ(none.size(), 0);
  EXPECT_EQ(none.lastModified(), 0);
  FileStat empty;
  EXPECT_FALSE(empty.isExists());
  EXPECT_FALSE(empty.isDir());
  EXPECT_FALSE(empty.isReg());
}

TEST_F(FileStatOnDisk, MakeAbsolute) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  // No "sub" exists here, so "sub/.." has to be folded as text.
  FileStat rel("sub/../f.s");
  EXPECT_TRUE(rel.makeAbsolute());
  EXPECT_EQ(rel.filePath(), file);
  FileStat notThere("./x/y.s"); // need not exist
  EXPECT_TRUE(notThere.makeAbsolute());
  EXPECT_EQ(notThere.filePath(), dir + "/x/y.s");
  EXPECT_EQ(FileStat("f.s").absolutePath(), dir + "/");
  // Only EXPECTs follow the first chdir, so a failed check still reaches this return to the old
  // directory.
  ASSERT_EQ(chdir(cwd), 0);

  FileStat empty;
  EXPECT_FALSE(empty.makeAbsolute());
  // A missing file is accepted above, but a 300-character name exceeds the usual 255-byte limit;
  // the failed call must leave the path unchanged.
  std::string longName = "/" + std::string(300, 'a');
  FileStat tooLong(longName);
  EXPECT_FALSE(tooLong.makeAbsolute());
  EXPECT_EQ(tooLong.filePath(), longName);
}

} // namespace
