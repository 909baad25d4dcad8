// Runs vavize-frases.exe with pipes for its standard streams, as a script would.
#include "run_program.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <thread>

namespace frases::testing {
// Wine gives the Linux root as drive Z:.
std::string frasesProgramPath() {
  std::string path = VZ_FRASES_PROGRAM;
  // "/build/x.exe" becomes "Z:\build\x.exe" once the slashes are turned below.
  if (!path.empty() && path.front() == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

namespace {

// One argument of a command line, quoted as the C runtime splits them.
std::string quoted(const std::string& arg) {
  // Quoted even when there is no need, so an empty argument still arrives as one.
  std::string out = "\"";
  // Backslashes are held back until the next character is known, since they are special only
  // before a quote.
  std::size_t slashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    // Before a quote, n backslashes become 2n + 1, the last one escaping the quote: a\"b gives
    // a\\\"b. Before anything else they stay as they are.
    out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
    slashes = 0;
    out += c;
  }
  // The closing quote follows, so trailing backslashes are doubled or they would escape it.
  out.append(slashes * 2, '\\');
  return out + "\"";
}

// Reads until the pipe's last write end is closed, so the parent must have closed its own copy.
void drain(HANDLE from, std::string& into) {
  char buffer[4096];
  for (DWORD got = 0; ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0;)
    into.append(buffer, got);
}

}  // namespace

ProgramRun runFrases(const std::vector<std::string>& args, const std::string& input,
                     const std::vector<std::string>& as) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE inRead, inWrite, outRead, outWrite, errRead, errWrite;
  CreatePipe(&inRead, &inWrite, &inherit, 0);
  CreatePipe(&outRead, &outWrite, &inherit, 0);
  CreatePipe(&errRead, &errWrite, &inherit, 0);
  // The child must not inherit the parent's ends: holding inWrite itself, it would never see its
  // input end.
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

  std::string line;
  for (const std::string& a : as) line += quoted(a) + " ";
  line += quoted(frasesProgramPath());
  for (const std::string& a : args) line += " " + quoted(a);
  // The arguments are UTF-8: the program is given them as the UTF-16 they stand for.
  std::wstring wideLine(static_cast<std::size_t>(
                            MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, nullptr, 0)),
                        L'\0');
  // The length -1 includes the final NUL, which CreateProcessW needs; it also needs a buffer it
  // may write to.
  MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, wideLine.data(),
                      static_cast<int>(wideLine.size()));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  ProgramRun run;
  const BOOL started = CreateProcessW(nullptr, wideLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  CloseHandle(inRead);
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (started) {
    // Both outputs are drained at once, and before the input is written, since a full pipe would
    // block the program and then this function.
    std::thread out([&] { drain(outRead, run.out); });
    std::thread err([&] { drain(errRead, run.err); });
    DWORD wrote = 0;
    if (!input.empty()) WriteFile(inWrite, input.data(), static_cast<DWORD>(input.size()), &wrote, nullptr);
    // Ends the program's input; it has to come before the wait, or a program reading to the end
    // would never exit.
    CloseHandle(inWrite);
    WaitForSingleObject(process.hProcess, INFINITE);
    out.join();
    err.join();
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    run.status = static_cast<int>(status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  } else {
    CloseHandle(inWrite);
  }
  CloseHandle(outRead);
  CloseHandle(errRead);
  return run;
}

}  // namespace frases::testing
