#include "recount_check.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "conversions.h"
#include "count_line.h"
#include "findings.h"
#include "recount.h"
#include "review.h"
#include "testing/harness.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

fs::path folder;

[[noreturn]] void fail(const std::string& what, const std::string& file) {
  std::fprintf(stderr, "\n*** recount check failed: %s\nfile (%zu bytes): ", what.c_str(),
               file.size());
  for (const char c : file.substr(0, 300)) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) std::fputc(c, stderr); else std::fprintf(stderr, "\\x%02X", b);
  }
  std::fputc('\n', stderr);
  std::abort();
}

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string namesIn(const fs::path& where) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(where)) names += entry.path().filename().string() + " ";
  return names;
}

// Where the count line is in the old file, found by a plain reading of its line ends.
struct CountLine {
  std::size_t at, end;  // its bytes, without the line end
};
std::optional<CountLine> countLineOf(const std::string& bytes) {
  std::size_t at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  bool startSeen = false;
  while (at < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    if (startSeen) return CountLine{at, end};
    startSeen = end > at && bytes[at] == '$';
    at = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return std::nullopt;
}

}  // namespace

void setUpRecount() {
  // Within the harness's own folder, which goes when the process ends.
  folder = rt::testing::driveD() / "recount";
  fs::create_directories(folder);
}

void checkRecount(const Input& input) {
  const std::string& old = input.file;
  const fs::path path = folder / "f.txt";
  const fs::path backup = folder / "f.txt.bak";
  std::error_code ignored;
  fs::remove(backup, ignored);
  write(path, old);
  const frases::CommandResult result = frases::recountFile({path.string(), path.string()}, false);
  const std::string now = bytesOf(path);

  if (now == old) {
    // Refused, or nothing to change: nothing written, nothing left beside it.
    if (namesIn(folder) != "f.txt ") fail("left behind: " + namesIn(folder), old);
    return;
  }
  if (result.status == frases::kCannot) fail("changed the file and failed: " + result.err, old);
  if (bytesOf(backup) != old) fail("the backup is not the old file", old);

  // Only the count line's number, and an end line at the end.
  const std::optional<CountLine> count = countLineOf(old);
  if (!count) fail("changed a file without a count line", old);
  if (now.compare(0, count->at, old, 0, count->at) != 0) fail("changed a byte before the count line", old);
  const std::size_t newEnd = now.find_first_of("\r\n", count->at);
  const std::string newCount = now.substr(count->at, newEnd == std::string::npos ? std::string::npos : newEnd - count->at);
  const std::string oldCount = old.substr(count->at, count->end - count->at);
  const rt::NumberSpan oldNumber = frases::numberAtStart(oldCount);
  const rt::NumberSpan newNumber = frases::numberAtStart(newCount);
  const std::string oldRest = oldCount.substr(oldNumber.at + oldNumber.length);
  const std::string newRest = newCount.substr(newNumber.at + newNumber.length);
  if (newNumber.at != oldNumber.at || (newRest != oldRest && newRest != " " + oldRest))
    fail("changed the count line beyond its number: " + newCount, old);
  const std::string oldTail = old.substr(count->end);
  const std::string newTail = now.substr(count->at + newCount.size());
  if (newTail.compare(0, oldTail.size(), oldTail) != 0) fail("changed a byte after the count line", old);
  const std::string added = newTail.substr(oldTail.size());
  if (!added.empty() && added != "*\n" && added != "*\r\n" && added != "*\r" && added != "\n*\n" &&
      added != "\r\n*\r\n" && added != "\r*\r")
    fail("added more than an end line", old);

  // The new file declares what it holds, and revisar finds no count error in it.
  const frases::Review review = frases::reviewFile(path.string());
  if (review.declaredError || review.declared != review.entriesFound || review.lastLacksEndLine)
    fail("the new count is not the entries found", old);
  // An unchanged count line may read 2.5 for 2: what counts is the number it declares.
  if (rt::roundToInteger(rt::numericPrefix(newCount)) != review.entriesFound)
    fail("the new number reads otherwise", old);
  for (const frases::Finding& f : frases::findingsOf(review))
    if (f.error && f.line == review.countLine) fail("revisar still finds: " + f.message, old);
  // What recontar says is left to mend is what revisar finds in the new file.
  if (frases::hasErrors(frases::findingsOf(review)) !=
      (result.out.find("quedan errores que recontar no arregla") != std::string::npos))
    fail("recontar's errors left are not the new file's: " + result.out, old);

  // A second recontar has nothing to change.
  fs::remove(backup, ignored);
  frases::recountFile({path.string(), path.string()}, false);
  if (bytesOf(path) != now || fs::exists(backup)) fail("a second recontar changed the file", old);
}

}  // namespace fuzz
