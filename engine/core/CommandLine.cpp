#include "engine/core/CommandLine.hpp"

#include <cstdlib>
#include <sstream>

namespace fr::cli {

namespace {
std::vector<OptionSpec>& specs() {
    static std::vector<OptionSpec> s;
    return s;
}
Parsed& current() {
    static Parsed p;
    return p;
}
const OptionSpec* findSpec(const std::string& name) {
    for (auto& s : specs()) if (s.name == name) return &s;
    return nullptr;
}
}  // namespace

bool defineOption(const OptionSpec& option) {
    if (!findSpec(option.name)) specs().push_back(option);
    return true;
}

std::string Parsed::get(const std::string& name, const std::string& def) const {
    auto it = values.find(name);
    return it == values.end() || it->second.empty() ? def : it->second.back();
}

const std::vector<std::string>& Parsed::all(const std::string& name) const {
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
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        const OptionSpec* s = findSpec(a);
        if (!s) { error = "unknown option " + a; return false; }
        if (s->argName.empty()) {
            if (inlineValue) { error = a + " takes no value"; return false; }
        } else if (!inlineValue) {
            bool next = i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0;
            if (next) value = argv[++i];
            else if (!s->optionalArg) { error = a + " needs " + s->argName; return false; }
        }
        if (out.has(a) && !s->repeatable) { error = a + " given twice"; return false; }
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
        if (left.size() < 24) left.resize(24, ' ');
        else left += "  ";
        o << left << s.help << "\n";
    }
    return o.str();
}

const Parsed& args() { return current(); }
void setArgs(Parsed p) { current() = std::move(p); }

bool toInt(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (!end || *end) return false;
    out = v;
    return true;
}

bool toFloat(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (!end || *end) return false;
    out = v;
    return true;
}

}  // namespace fr::cli
