/*
 * Output goes through stdio, and a failed write to standard output ends the process with kCannot.
 * writeOut and writeOutBytes share one checked path, which records in wroteOut that something was
 * written. finishOutput reads that flag and closes stdout, so it must come after all other output.
 */
#include "console.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <libintl.h>
#include <unistd.h>

#include "commands.h"
#include "host_system.h"

namespace frases {
namespace {

bool wroteOut = false;

[[noreturn]] void writeFailed(int code) {
  const std::string message = "vavize-frases: error de escritura: " + systemReason(code) + "\n";
  std::fwrite(message.data(), 1, message.size(), stderr);
  // Ends without flushing stdio again, since stdout has just failed.
  std::_Exit(kCannot);
}

void checked(std::string_view bytes) {
  if (bytes.empty()) return;
  wroteOut = true;
  // Cleared so that a stale code is not reported; EIO stands in when the failure sets none.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::ferror(stdout))
    writeFailed(errno ? errno : EIO);
}

}  // namespace

std::vector<std::string> commandLine(int argc, char** argv) {
  // With argc 0 there is no program name to skip, and the result is empty.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void useSystemLanguage() {
  std::setlocale(LC_MESSAGES, "");
  // The C library's texts come in the program's own encoding, whatever LC_CTYPE is.
  bind_textdomain_codeset("libc", "UTF-8");
}

void writeOut(std::string_view utf8) { checked(utf8); }

void writeOutBytes(std::string_view bytes) { checked(bytes); }

int finishOutput(int status) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) writeFailed(errno ? errno : EIO);
  // A standard output closed from the start is no failure for a run that wrote nothing.
  if (std::fclose(stdout) != 0 && (wroteOut || errno != EBADF)) writeFailed(errno ? errno : EIO);
  return status;
}

bool outputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

std::string_view platformLineEnd() { return "\n"; }

void writeErr(std::string_view utf8) {
  errno = 0;
  // Earlier output goes out first, so the message follows it when both streams share a terminal.
  if (std::fflush(stdout) != 0) writeFailed(errno ? errno : EIO);
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}
}  // namespace frases
