#include "qx_location.h"

#include <cassert>
#include <sstream>


FileNameVector& FileNameVector::get() {
  static FileNameVector instance;
  return instance;
}

uint32_t FileNameVector::add(const std::string& name) {
  names_.push_back(name);
  return static_cast<uint32_t>(names_.size() - 1);
}

void FileNameVector::truncate(uint32_t count) {
  if (count < names_.size())
    names_.resize(count);
}

const std::string& FileNameVector::at(uint32_t index) const {
  assert(index < names_.size() && "wrong file index");
  return names_[index];
}

Location::Location(const std::string& fileName)
    : throughLine(1), file(FileNameVector::get().add(fileName)), line(0), col(0) {}

const std::string& Location::fileName() const { return FileNameVector::get().at(file); }

std::ostream& Location::print(std::ostream& out) const {
  out << fileName();
  if (line != 0) {
    out << ':' << std::dec << line;
    if (col != 0)
      out << ':' << std::dec << col;
  }
  out << ": ";
  return out;
}

std::string Location::asString() const {
  std::ostringstream out;
  print(out);
  return out.str();
}

