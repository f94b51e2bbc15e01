// Standard error sent to /dev/null and back, by file descriptor, so that what
// C libraries write with their own stdio or straight to descriptor 2 is parked too.
#include "sfx/device/parked_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

ParkedStderr park_stderr() {
  std::fflush(stderr);
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) return {};
  ParkedStderr parked{::dup(STDERR_FILENO)};
  if (parked.saved >= 0 && ::dup2(null_fd, STDERR_FILENO) < 0) {
    ::close(parked.saved);
    parked.saved = -1;
  }
  ::close(null_fd);
  return parked;
}

void unpark_stderr(ParkedStderr& parked) {
  if (parked.saved < 0) return;
  std::fflush(stderr);
  ::dup2(parked.saved, STDERR_FILENO);
  ::close(parked.saved);
  parked.saved = -1;
}
