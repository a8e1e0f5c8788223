#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_support {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // what the command wrote, as the shell command line gathers it
};

// Runs a shell command line and collects what it writes and how it exits.
inline ProgramRun runCommand(const std::string& command) {
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, got);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace test_support
