#pragma once
// Files that ship with the program and are found from its own place: the
// video codec module and the fetch helper. They sit next to the program
// (and the tests and benchmarks), or in ../lib/fennrig of an installed
// program; tools in sub-folders of the build find them in the build folder.
// Never a path from the environment or the working directory.
#include <filesystem>
#include <optional>
#include <string>

namespace fr {

std::optional<std::filesystem::path> findCompanion(const std::string& file);

}  // namespace fr
