#pragma once
// The command line: every service defines its own options (at program start,
// through FR_OPTION or defineOption), and the program parses them once.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fr::cli {

struct OptionSpec {
    std::string name;     // "--save-dir"
    std::string argName;  // "DIR"; empty for a flag
    std::string help;
    bool repeatable = false;
    bool optionalArg = false;  // "--autoplay [A[-B]]"
    // Checks one value once the data directory is known; returns why it is
    // refused, or "" when it is fine.
    std::function<std::string(const std::string& value)> check = nullptr;
};

bool defineOption(const OptionSpec& option);

struct Parsed {
    std::map<std::string, std::vector<std::string>> values;
    bool has(const std::string& name) const { return values.count(name) > 0; }
    std::string get(const std::string& name, const std::string& def = "") const;
    const std::vector<std::string>& all(const std::string& name) const;
};

// Parses argv; on failure returns false with a message in `error`.
bool parse(int argc, char** argv, Parsed& out, std::string& error);
std::string usage();
// Runs every given option's check; on the first refusal returns false with
// the option and the reason in `error`.
bool check(const Parsed& p, std::string& error);
// Gives an option defined elsewhere its check.
void setCheck(const std::string& name, std::function<std::string(const std::string&)> check);

// Checks shared by options that name a file to write: its folder must exist
// (nothing on the command line creates a tree of folders).
std::string folderExists(const std::string& path);
// A directory to make: it may exist; else its parent must.
std::string directoryCanBeMade(const std::string& dir);

// The options of this run (empty until set).
const Parsed& args();
void setArgs(Parsed p);

// Number parsing that rejects trailing junk.
bool toInt(const std::string& s, long& out);
bool toFloat(const std::string& s, double& out);

}  // namespace fr::cli

#define FR_OPTION_CAT2(a, b) a##b
#define FR_OPTION_CAT(a, b) FR_OPTION_CAT2(a, b)
#define FR_OPTION(...)                                                       \
    [[maybe_unused]] static const bool FR_OPTION_CAT(fr_option_, __LINE__) = \
        ::fr::cli::defineOption(::fr::cli::OptionSpec{__VA_ARGS__})
