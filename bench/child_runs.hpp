#pragma once

#include <sys/types.h>
#include <sys/wait.h>

#include <vector>

namespace bench {

// Waits for every forked run; true when each of them exited with 0.
inline bool allRunsSucceeded(const std::vector<pid_t>& children) {
    bool ok = true;
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ok;
}

}  // namespace bench
