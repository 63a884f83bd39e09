#include "engine/platform/desktop_link_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/async_loop.h"
#include "engine/async/task_completion_source.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"

extern char** environ;

namespace engine {
namespace {

void Fail(const std::string& why) {
  Log::Warning("AppInfo: could not open a link: " + LogSafe(why));
}

// The opener reads nothing, so it gets no terminal input to steal.
std::optional<pid_t> Spawn(const std::string& program, const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> arguments = {const_cast<char*>(program.c_str()),
                                  const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  const int error =
      posix_spawnp(&pid, program.c_str(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error == ENOENT) {
    Fail(program + " was not found");
    return std::nullopt;
  }
  if (error != 0) {
    Fail("could not start " + program + ": " + std::strerror(error));
    return std::nullopt;
  }
  return pid;
}

std::string ExitReason(const std::string& program, int status) {
  if (WIFSIGNALED(status))
    return program + " was ended by signal " + std::to_string(WTERMSIG(status));
  return program + " exited with status " + std::to_string(WEXITSTATUS(status));
}

// One running opener, looked at once a frame until it has ended.
struct Watch {
  pid_t pid;
  std::string program;
  double handOverAt;
  TaskCompletionSource<bool> result;
  bool answered = false;

  void Answer(bool opened, const std::string& why) {
    if (answered) return;  // a browser that took the link over may end any way it likes
    answered = true;
    if (!opened) Fail(why);
    result.TrySetResult(opened);
  }

  bool Poll() {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == 0) {
      if (AsyncLoop::Now() >= handOverAt) Answer(true, {});
      return true;
    }
    if (ended < 0) {
      if (errno == EINTR) return true;
      Answer(false, "lost track of " + program + ": " + std::strerror(errno));
      return false;
    }
    Answer(WIFEXITED(status) && WEXITSTATUS(status) == 0, ExitReason(program, status));
    return false;
  }
};

}  // namespace

Task<bool> DesktopLinkOpener::operator()(const std::string& url) const {
  const std::optional<pid_t> pid = Spawn(settings_.program, url);
  if (!pid) return FromResult(false);
  auto watch = std::make_shared<Watch>(
      Watch{*pid, settings_.program, AsyncLoop::Now() + settings_.graceSeconds, {}});
  AsyncLoop::PollEachFrame([watch] { return watch->Poll(); });
  return watch->result.GetTask();
}

}  // namespace engine
