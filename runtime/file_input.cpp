/*
 * Keeps one table of line readers, indexed by file number, that the functions here share. Opening
 * fills a slot, reads reach it through the check in reader(), and closing empties it, which frees
 * the number again.
 */
#include "file_input.h"

#include <array>
#include <memory>

#include "errors.h"

namespace rt {
namespace {

constexpr Integer kLastFileNumber = 255;
// A null slot means the number is free; slot 0 stays empty, so a number is its own index.
std::array<std::unique_ptr<LineReader>, kLastFileNumber + 1> openFiles;

LineReader& reader(Integer fileNumber) {
  if (fileNumber < 1 || fileNumber > kLastFileNumber || !openFiles[fileNumber])
    raise(err::kBadFileNumber);
  return *openFiles[fileNumber];
}

void checkFreeNumber(Integer fileNumber) {
  if (fileNumber < 1 || fileNumber > kLastFileNumber) raise(err::kBadFileNumber);
  if (openFiles[fileNumber]) raise(err::kFileAlreadyOpen);
}

}  // namespace

Integer freeFile() {
  // Reserves nothing: two calls with no open between them give the same number.
  for (Integer n = 1; n <= kLastFileNumber; ++n)
    if (!openFiles[n]) return n;
  raise(err::kTooManyFiles);
}

void openForInput(TextView path, Integer fileNumber) {
  checkFreeNumber(fileNumber);
  // If the open throws, the slot is still empty and the number stays free.
  openFiles[fileNumber] = std::make_unique<LineReader>(OsFile::open(path));
}

void openHostForInput(const std::string& hostPath, Integer fileNumber) {
  checkFreeNumber(fileNumber);
  openFiles[fileNumber] = std::make_unique<LineReader>(OsFile::openHost(hostPath));
}

Line lineInput(Integer fileNumber) { return reader(fileNumber).readLine(); }

Line lineInputStartingWith(Integer fileNumber, char mark) {
  return reader(fileNumber).readLineStartingWith(mark);
}

bool endOfFile(Integer fileNumber) { return reader(fileNumber).atEnd(); }

void closeFile(Integer fileNumber) {
  if (fileNumber >= 1 && fileNumber <= kLastFileNumber) openFiles[fileNumber].reset();
}

void closeAllFiles() {
  for (auto& file : openFiles) file.reset();
}

}  // namespace rt
