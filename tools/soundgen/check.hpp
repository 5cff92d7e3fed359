// Listening by numbers: level, length, edge and loop-seam checks for the
// generated files.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

struct ExpectedFile {
    std::string file;  // e.g. "click.wav"
    bool loops;
};

// Prints one line per file; returns the number of files with problems.
int checkDirectory(const std::string& dir, const std::vector<ExpectedFile>& files);

}  // namespace soundgen
