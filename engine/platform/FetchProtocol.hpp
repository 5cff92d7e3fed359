#pragma once
// What the program and its fetch helper (engine/platform/fetcher) say to
// each other. The helper makes one HTTP GET and ends:
//   fennrig_fetch URL TIMEOUT_MS CONNECT_TIMEOUT_MS MAX_BYTES PARENT_PID
// with the body written to its standard output (a pipe, or the temporary
// file of a download) and, at the end, one report line on descriptor 3:
//   STATUS RETRY_AFTER FLAGS TRANSFER_ERROR
// STATUS is the HTTP status (0 when no answer came), RETRY_AFTER the
// Retry-After header in seconds (-1 when absent), FLAGS "-" or letters
// (kTooBig, kWriteFailed), and TRANSFER_ERROR, to the end of the line,
// libcurl's words for a failed transfer, empty when it completed.
#include <charconv>
#include <cstdlib>
#include <string>

namespace fr::fetch {

constexpr const char* kHelperFile = "fennrig_fetch";
constexpr int kReportFd = 3;
constexpr char kTooBig = 'b';
constexpr char kWriteFailed = 'w';

struct Report {
    long status = 0;
    double retryAfter = -1;
    std::string flags;
    std::string error;
};

inline std::string formatReport(const Report& r) {
    std::string flags = r.flags.empty() ? "-" : r.flags;
    std::string error = r.error;
    for (char& c : error)
        if (c == '\n' || c == '\r') c = ' ';
    return std::to_string(r.status) + " " + std::to_string(r.retryAfter) + " " + flags + " " + error + "\n";
}

// False when the line is not a whole report (the helper died before it).
inline bool parseReport(const std::string& line, Report& out) {
    if (line.empty() || line.back() != '\n') return false;
    const char* p = line.data();
    const char* end = p + line.size() - 1;
    auto field = [&]() {
        const char* start = p;
        while (p < end && *p != ' ') ++p;
        std::string f(start, p);
        if (p < end) ++p;
        return f;
    };
    std::string status = field(), retry = field(), flags = field();
    auto [sp, sec] = std::from_chars(status.data(), status.data() + status.size(), out.status);
    if (sec != std::errc() || sp != status.data() + status.size() || flags.empty()) return false;
    char* retryEnd = nullptr;
    out.retryAfter = std::strtod(retry.c_str(), &retryEnd);
    if (retry.empty() || *retryEnd != '\0') return false;
    out.flags = flags == "-" ? "" : flags;
    out.error.assign(p, end);
    return true;
}

}  // namespace fr::fetch
