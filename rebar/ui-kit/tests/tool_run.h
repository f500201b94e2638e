// Runs a data generator of the build as a shell command line: its exit code, its messages (stdout and
// stderr) in `output`.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kit {

inline int runTool(const std::string& commandLine, std::string& output)
{
    FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
    char buf[512];
    output.clear();
    while (p && fgets(buf, sizeof buf, p)) output += buf;
    const int status = p ? pclose(p) : -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kit
