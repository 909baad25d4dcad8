/*
 * Runs the program under test as a child process and returns its standard output, standard error
 * and exit status. runFrases gives the child three pipes, writes the input, drains both outputs to
 * their ends and only then waits for the child.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace frases::testing {

std::string frasesProgramPath() { return VZ_FRASES_PROGRAM; }

ProgramRun runFrases(const std::vector<std::string>& args, const std::string& input,
                     const std::vector<std::string>& as) {
  int in[2], out[2], err[2];
  // The flag closes the child's spare pipe ends at exec, so it holds no writer to its own input;
  // the dup2 copies stay open.
  if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC)) std::abort();
  std::vector<std::string> all = as;
  all.push_back(frasesProgramPath());
  all.insert(all.end(), args.begin(), args.end());
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // Input is small: it fits the pipe; closing it gives the program its end.
  if (!input.empty() && ::write(in[1], input.data(), input.size()) < 0) std::abort();
  ::close(in[1]);
  ProgramRun run;
  // Both are polled together: draining one first could leave the child blocked on the other, full
  // one.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&run.out, &run.err};
  for (int open = 2; open > 0;) {
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by signal 6 gives 134.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace frases::testing
