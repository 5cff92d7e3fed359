#pragma once
// Running the game built next to a benchmark as a separate process: its
// path, and a start with extra environment and its output thrown away.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace benchprog {

// The program next to this benchmark (or next to `name`'s own file there).
inline std::filesystem::path besideMe(const std::string& name = "fennrig") {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / name;
}

// Starts `args` (args[0] the program) with `env` added to this process's
// environment; -1 when it cannot start. Pipes made without close-on-exec
// are inherited.
inline pid_t startQuiet(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<std::string> a = args, e = env;
    for (char** p = environ; *p; ++p) e.emplace_back(*p);
    std::vector<char*> argv, envp;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, a[0].c_str(), &quiet, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

}  // namespace benchprog
