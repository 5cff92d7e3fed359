/*
 * Keeps one table of option definitions, which parse, usage and check all read. An option must be
 * defined before parse sees it, or it is refused as unknown. parse only sorts the arguments into
 * named lists of strings; check then judges the values in a separate pass, and setArgs stores the
 * result for args to return. Values stay text until a caller turns them into numbers with toInt or
 * toFloat.
 */
#include "engine/core/CommandLine.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/core/Engine.hpp"

namespace fr::cli {

namespace {
// Every service defines its options as the program starts, and the run's
// options are its settings: a test's reset keeps both.
struct Options {
    static constexpr bool kKeptOnReset = true;
    std::vector<OptionSpec> specs;
    Parsed current;
};
std::vector<OptionSpec>& specs() { return Engine::state<Options>().specs; }
Parsed& current() { return Engine::state<Options>().current; }
// The pointer leads into the vector, so it must not be kept across a defineOption call, which may
// move the entries.
OptionSpec* findSpec(const std::string& name) {
    for (auto& s : specs())
        if (s.name == name) return &s;
    return nullptr;
}
}  // namespace

bool defineOption(const OptionSpec& option) {
    // The first definition of a name wins; a later one is dropped without an error.
    if (!findSpec(option.name)) specs().push_back(option);
    return true;
}

std::string Parsed::get(const std::string& name, const std::string& def) const {
    auto it = values.find(name);
    // The last value given wins. A flag is stored with an empty value, so get returns "" for it
    // and uses def only when the option is absent.
    return it == values.end() || it->second.empty() ? def : it->second.back();
}

const std::vector<std::string>& Parsed::all(const std::string& name) const {
    // The result is a reference, so the empty list has to outlive the call.
    static const std::vector<std::string> none;
    auto it = values.find(name);
    return it == values.end() ? none : it->second;
}

bool parse(int argc, char** argv, Parsed& out, std::string& error) {
    out = Parsed{};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string value;
        bool inlineValue = false;
        // Only the first "=" splits, so "--name=a=b" gives the value "a=b".
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        const OptionSpec* s = findSpec(a);
        if (!s) {
            error = "unknown option " + a;
            return false;
        }
        if (s->argName.empty()) {
            if (inlineValue) {
                error = a + " takes no value";
                return false;
            }
        } else if (!inlineValue) {
            // Only a leading "--" marks the next argument as another option, so "-1" is accepted
            // as a value. A value that itself starts with "--" has to use the "=" form.
            bool next = i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0;
            if (next) value = argv[++i];
            else if (!s->optionalArg) {
                error = a + " needs " + s->argName;
                return false;
            }
        }
        if (out.has(a) && !s->repeatable) {
            error = a + " given twice";
            return false;
        }
        // Flags and omitted optional values store an empty string, which is what makes has() true
        // for them.
        out.values[a].push_back(value);
    }
    return true;
}

std::string usage() {
    std::ostringstream o;
    o << "usage: fennrig [options]\n";
    for (auto& s : specs()) {
        std::string left = "  " + s.name;
        if (!s.argName.empty()) left += s.optionalArg ? " [" + s.argName + "]" : " " + s.argName;
        // Help text starts at column 24: "  --save-dir DIR" is 16 characters and gets 8 spaces. A
        // longer left side gets two spaces instead.
        if (left.size() < 24) left.resize(24, ' ');
        else left += "  ";
        o << left << s.help << "\n";
    }
    return o.str();
}

bool check(const Parsed& p, std::string& error) {
    for (auto& [name, values] : p.values) {
        const OptionSpec* s = findSpec(name);
        if (!s || !s->check) continue;
        for (auto& v : values) {
            // An optional value that was left out reaches the check as an empty string.
            std::string why = s->check(v);
            if (!why.empty()) {
                error = name + " " + v + ": " + why;
                return false;
            }
        }
    }
    return true;
}

void setCheck(const std::string& name, std::function<std::string(const std::string&)> check) {
    // A name not yet defined is ignored, so the option's definition must come first.
    if (OptionSpec* s = findSpec(name)) s->check = std::move(check);
}

std::string folderExists(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name such as "a.txt" has no parent and belongs to the working directory.
    if (folder.empty()) return "";
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    if (!std::filesystem::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    return "";
}

std::string directoryCanBeMade(const std::string& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return "";
    if (std::filesystem::exists(dir, ec)) return "not a directory";
    // "out/" names the folder "out", whose parent is the working directory.
    std::filesystem::path p = std::filesystem::path(dir);
    if (!p.has_filename()) p = p.parent_path();
    return folderExists(p.string());
}

const Parsed& args() { return current(); }
void setArgs(Parsed p) { current() = std::move(p); }

// Whole values only: no spaces, no "+", nothing after the number, and
// nothing outside the type's range (never clamped to it).
bool toInt(const std::string& s, long& out) {
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // For "12x" the parser reads 12 but stops at the x, so the end test refuses it. out changes
    // only on success.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

// The same for decimal numbers; "nan" and "inf" are not numbers of time or size.
bool toFloat(const std::string& s, double& out) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace fr::cli
