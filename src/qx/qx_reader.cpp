#include "qx_reader.h"

#include <cassert>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes read from a file per block. Large enough that the cost of the read
// call vanishes against the per-character work.
constexpr size_t kBlockSize = 256 * 1024;

} // namespace

Source::~Source() {
  if (in_)
    std::fclose(in_);
}

bool Source::open(const std::string& fileName, std::string& why) {
  assert(!in_ && "source opened twice");
  why.clear();
  // Without blocking: opening a FIFO for reading would wait for a writer.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  // A directory is let through: reading it fails, which is reported as a
  // failed read.
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    ::close(fd);
    why = "no regular file";
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  openedSize_ = S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  in_ = ::fdopen(fd, "rb");
  if (!in_) {
    ::close(fd);
    return false;
  }
  // Blocks go straight into our own buffer; stdio's would only copy them.
  std::setvbuf(in_, nullptr, _IONBF, 0);
  return true;
}

void Source::setText(std::string text) {
  // The string's terminating zero byte follows the data.
  text_ = std::move(text);
  begin_ = next_ = text_.data();
  end_ = next_ + text_.size();
}

Source::FillResult Source::fill() {
  if (!in_)
    return fillEND;
  if (!block_) {
    // A small regular file gets a block of its own size (one byte more, so
    // that its end is seen by the first read), not a full one: included
    // files are often tiny and may be opened many times.
    blockSize_ = kBlockSize;
    if (openedSize_ < kBlockSize)
      blockSize_ = static_cast<size_t>(openedSize_) + 1;
    block_.reset(new char[blockSize_ + 1]); // and the zero byte after the data
  }
  size_t n = std::fread(block_.get(), 1, blockSize_, in_);
  if (n == 0) {
    // A directory opens like a file on some hosts and fails here; a file
    // that ends before the size it had when it was opened has shrunk.
    FillResult result = std::ferror(in_) || nextOffset_ < openedSize_ ? fillERROR : fillEND;
    std::fclose(in_);
    in_ = nullptr;
    return result;
  }
  begin_ = next_ = block_.get();
  end_ = next_ + n;
  block_[n] = '\0';
  if (kept)
    kept->append(begin_, n);
  nextOffset_ += n;
  return fillDATA;
}

int Source::fd() const { return in_ ? fileno(in_) : -1; }

void Source::skipToEnd() {
  if (in_) {
    std::fclose(in_);
    in_ = nullptr;
  }
  next_ = end_;
}

AliasLineage::AliasLineage(std::shared_ptr<Alias> alias, AliasLineagePtr parent)
    : alias_(std::move(alias)), parent_(std::move(parent)),
      depth_(parent_ ? parent_->depth_ + 1 : 1) {
  ++alias_->inLineage;
}

AliasLineage::~AliasLineage() {
  --alias_->inLineage;
  // Unlink the parents this link alone keeps alive one by one, instead of
  // letting each destructor run the next.
  AliasLineagePtr link = std::move(parent_);
  while (link && link.use_count() == 1) {
    AliasLineagePtr next = std::move(link->parent_);
    link.reset();
    link = std::move(next);
  }
}

AliasSource::AliasSource(const std::shared_ptr<Alias>& alias_, const Location& location_,
                         bool isInline_, AliasLineagePtr parent)
    : Source(location_, ' ', isInline_), alias(alias_) {
  assert(alias && "alias source without alias");
  lineage_ = std::make_shared<AliasLineage>(alias, std::move(parent));
  setText(alias->value);
  ++alias->applyed;
}

AliasSource::~AliasSource() { --alias->applyed; }

Reader::Reader() : cs(new Source(Location(), END_OF_DATA, false)) {}

Reader::~Reader() = default;

void Reader::refuseFile(const FileId& id, std::string why) {
  refused_ = id;
  refusedWhy_ = std::move(why);
}

namespace {

std::string joinPath(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

} // namespace

bool Reader::insertFile(const std::string& fileName) {
  auto source = std::make_unique<Source>(Location(), ' ', false);
  std::string why;
  std::string path = fileName;
  bool opened = source->open(path, why);
  // Only a name that is not there (or can't be opened) is looked for
  // further; one that is there but refused is reported as it is.
  if (!opened && why.empty() && searchPath_ && !fileName.empty() && fileName[0] != '/') {
    for (const std::string& dir : *searchPath_) {
      path = joinPath(dir, fileName);
      opened = source->open(path, why);
      if (opened || !why.empty())
        break;
    }
  }
  if (!opened) {
    errStr_ = why.empty() ? "can't open file '" + fileName + "' for reading"
                          : "can't open '" + path + "' for reading: " + why;
    return false;
  }
  if (refused_.valid && FileId::ofDescriptor(source->fd()) == refused_) {
    refusedMet_ = true;
    errStr_ = "can't open '" + path + "' for reading: " + refusedWhy_;
    return false;
  }
  const uint32_t file = FileNameVector::get().add(path);
  source->location = Location(cs->location.throughLine, file, 1, 0);
  if (keptTexts_)
    source->kept = &keptTexts_->keep(file);
  pushSource(std::move(source));
  return true;
}

void Reader::insertText(const std::string& name, std::string text) {
  const uint32_t file = FileNameVector::get().add(name);
  auto source =
      std::make_unique<Source>(Location(cs->location.throughLine, file, 1, 0), ' ', false);
  if (keptTexts_)
    keptTexts_->keep(file) = text;
  source->setText(std::move(text));
  pushSource(std::move(source));
}

void Reader::insertAlias(const std::shared_ptr<Alias>& alias, bool isInline,
                         AliasLineagePtr parent) {
  pushSource(std::make_unique<AliasSource>(alias, cs->location, isInline, std::move(parent)));
}

void Reader::pushSource(std::unique_ptr<Source> source) {
  assert(source && "push of no source");
  if (!source->isInline)
    ++fileDepth_;
  srcStack_.push_back(std::move(cs));
  cs = std::move(source);
}

void Reader::popSource() {
  assert(!srcStack_.empty() && "pop of the reader's sentinel");
  uint32_t throughLine = cs->location.throughLine;
  bool wasInline = cs->isInline;
  if (!wasInline)
    --fileDepth_;
  cs = std::move(srcStack_.back());
  srcStack_.pop_back();
  // Through-lines run on across an included file, so that everything read
  // after it sorts after everything read in it.
  cs->location.throughLine = wasInline ? throughLine : throughLine + 1;
}

void Reader::advanceMarker() {
  // END_OF_DATA stays for ever; an ended or failed source gives way to the
  // one below, whose current character has not been consumed yet.
  if (cs->look != END_OF_DATA)
    popSource();
}

void Reader::nextBlock() {
  Source* s = cs.get();
  switch (s->fill()) {
  case Source::fillDATA:
    s->look = static_cast<signed char>(*s->next_++);
    return;
  case Source::fillERROR:
    s->look = END_OF_ERROR;
    errStr_ = "can't read data from file";
    return;
  case Source::fillEND:
    // A replay ends without a trace: the character after the alias name is
    // current again.
    if (s->isInline)
      popSource();
    else
      s->look = END_OF_FILE;
    return;
  }
}

void Reader::skipToNewLine() {
  for (;;) {
    Source* s = cs.get();
    if (s->look < -128 || s->look == '\n')
      return;
    // The current character stands before next_ (or is the first blank of a
    // new source); the newline, if the block holds one, is at `nl`.
    const void* nl = std::memchr(s->next_, '\n', static_cast<size_t>(s->end_ - s->next_));
    if (nl) {
      const char* p = static_cast<const char*>(nl);
      s->location.col += static_cast<uint32_t>(p - s->next_) + 1;
      s->look = '\n';
      s->next_ = p + 1;
      if (!errStr_.empty())
        errStr_.clear();
      return;
    }
    // To the block's last character, then on into the next block.
    s->location.col += static_cast<uint32_t>(s->end_ - s->next_);
    if (s->end_ != s->next_)
      s->look = static_cast<signed char>(s->end_[-1]);
    s->next_ = s->end_;
    getChar();
  }
}

void Reader::end() {
  if (srcStack_.empty())
    return;
  // `.end` read from an alias replay ends the file that holds the replay.
  while (cs->isInline && !srcStack_.empty())
    popSource();
  if (srcStack_.empty())
    return;
  cs->skipToEnd();
  cs->look = END_OF_FILE;
  ++cs->location.col;
}
