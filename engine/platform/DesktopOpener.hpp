#pragma once
// The desktop's opener program (xdg-open; open on macOS): hands it one
// argument (a file or an address) as an argument vector, never through a
// shell, and reaps it off the main thread. A desktop without one is normal
// (a bare X server, a container): that is told apart from a failure.
#include <string>

namespace fr::platform {

enum class OpenResult { Started, NoOpener, Failed };

OpenResult runOpener(const std::string& argument, std::string* why = nullptr);

// The program used (tests point it at a stand-in); empty restores the default.
void setOpenerProgram(const std::string& program);
const std::string& openerProgram();

// The program's full path when it is an executable on PATH (or a path that
// is one), else empty.
std::string findProgram(const std::string& program);

}  // namespace fr::platform
