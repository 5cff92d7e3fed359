// The fetch helper: one HTTP GET with libcurl in a process of its own, so
// that libcurl and the TLS libraries under it never load into the game (they
// cost several MiB of memory and a noticeable pause at start and exit). The
// program starts one per transfer and reads what it says (FetchProtocol.hpp).
#include <curl/curl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/platform/FetchProtocol.hpp"

namespace {

struct Transfer {
    std::uint64_t maxBytes = 0;
    std::uint64_t bytes = 0;
    bool tooBig = false;
    bool writeFailed = false;
    double retryAfter = -1;
};

bool writeAll(int fd, const char* data, size_t len) {
    while (len > 0) {
        ssize_t n = ::write(fd, data, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        len -= size_t(n);
    }
    return true;
}

size_t onWrite(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t len = size * n;
    if (t->bytes + len > t->maxBytes) {
        t->tooBig = true;
        return 0;
    }
    t->bytes += len;
    if (!writeAll(STDOUT_FILENO, data, len)) {
        t->writeFailed = true;
        return 0;
    }
    return len;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Retry-After is either seconds or an HTTP date.
double parseRetryAfter(const std::string& value) {
    char* end = nullptr;
    long secs = std::strtol(value.c_str(), &end, 10);
    if (end != value.c_str() && *end == '\0' && secs >= 0) return double(secs);
    time_t when = curl_getdate(value.c_str(), nullptr);
    if (when < 0) return -1;
    return std::max(0.0, double(when - std::time(nullptr)));
}

size_t onHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * n);
    auto colon = line.find(':');
    if (colon != std::string::npos && lower(line.substr(0, colon)) == "retry-after") {
        std::string v = line.substr(colon + 1);
        v.erase(0, v.find_first_not_of(" \t"));
        v.erase(v.find_last_not_of(" \t\r\n") + 1);
        t->retryAfter = parseRetryAfter(v);
    }
    return size * n;
}

long number(const char* s) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    return (end != s && *end == '\0' && v >= 0) ? v : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    // Ends with the program that started it, even one that crashed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (long(::getppid()) != number(argv[5])) return 1;
    ::signal(SIGPIPE, SIG_IGN);  // a closed pipe is a failed write, not a silent death
    const std::string url = argv[1];
    long timeoutMs = number(argv[2]), connectMs = number(argv[3]), maxBytes = number(argv[4]);
    if (timeoutMs < 0 || connectMs < 0 || maxBytes < 0) return 2;

    fr::fetch::Report report;
    Transfer t;
    t.maxBytes = std::uint64_t(maxBytes);
    CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    const bool started = code == CURLE_OK;
    CURL* e = started ? curl_easy_init() : nullptr;
    if (!e) {
        report.error = "libcurl could not start";
    } else {
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A secure address may not be redirected to a plain one.
        bool secure = lower(url.substr(0, 8)) == "https://";
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(connectMs, timeoutMs));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "fennrig/1.0");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        code = curl_easy_perform(e);
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &report.status);
        if (code != CURLE_OK) report.error = curl_easy_strerror(code);
        curl_easy_cleanup(e);
    }
    if (started) curl_global_cleanup();
    if (t.tooBig || code == CURLE_FILESIZE_EXCEEDED) report.flags += fr::fetch::kTooBig;
    if (t.writeFailed) report.flags += fr::fetch::kWriteFailed;
    report.retryAfter = t.retryAfter;
    std::string line = fr::fetch::formatReport(report);
    return writeAll(fr::fetch::kReportFd, line.data(), line.size()) ? 0 : 1;
}
