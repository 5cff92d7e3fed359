#pragma once
// HTTP GET in a helper process (libcurl), driven from one worker thread.
// Only http and https addresses are fetched; https certificates and host
// names are always verified; a transfer ends at its total timeout and at its
// size cap. A body can go to memory or
// to a temporary file that the caller renames into place, so a failed or
// partial download never replaces a good file.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fr::http {

struct Request {
    Request() = default;
    explicit Request(std::string address) : url(std::move(address)) {}
    std::string url;
    long timeoutMs = 30000;         // the whole transfer
    long connectTimeoutMs = 10000;  // name lookup and connection
    std::uint64_t maxBytes = std::uint64_t(50) << 20;
    // Non-empty: the body is written to a fresh temporary file beside this
    // path (Response::tempFile) instead of memory.
    std::string toFile;
};

struct Response {
    bool ok = false;                // a whole body with a 2xx status
    long status = 0;                // the HTTP status; 0 when no answer came
    std::string error;              // why not ok, one line ("HTTP 404", "Timeout was reached", ...)
    std::string body;               // memory mode
    std::string tempFile;           // file mode, ok only: the whole body; rename it to keep it
    double retryAfterSeconds = -1;  // the Retry-After header in seconds; -1 when absent
};

class Transfer {
public:
    ~Transfer();  // removes a temporary file nobody renamed
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Only valid once done().
    const Response& response() const { return response_; }
    // Ends the transfer early; it completes with the error "cancelled".
    void cancel();

private:
    friend class Client;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    Response response_;
};

// Starts a GET. `onDone` (may be empty) runs on the HTTP thread when the
// transfer ends, after done() turns true; never after shutdown().
std::shared_ptr<Transfer> get(Request request, std::function<void(const Response&)> onDone = nullptr);

// True for http:// and https:// addresses (any letter case) without spaces
// or control characters.
bool isWebAddress(const std::string& url);

// Aborts every transfer and stops the thread (program exit).
void shutdown();

}  // namespace fr::http
