/*
 * Runs one thread that accepts connections and one more thread per connection, which reads the
 * request head, looks up the answer for its path and sends it. Tests fill the answer table with
 * set and build addresses with url, also while the server runs, since one mutex guards the table
 * and the hit counts. A shared stop flag is polled in the waiting loops, so destroying the server
 * ends long delays early and then joins all threads.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the network tests: fixed answers
// by path, optional delays, bodies cut short and request counts. Each
// connection gets one answer and is closed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace frtest {

class HttpTestServer {
public:
    struct Answer {
        Answer(int s = 200, std::string b = "", std::vector<std::string> h = {}, int delay = 0, size_t cut = std::string::npos)
            : status(s), body(std::move(b)), headers(std::move(h)), delayMs(delay), cutAfter(cut) {}
        int status = 200;
        std::string body;
        std::vector<std::string> headers;     // "Retry-After: 30"
        // Milliseconds.
        int delayMs = 0;                      // before the status line
        size_t cutAfter = std::string::npos;  // send only this many body bytes, then close
    };

    HttpTestServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one; getsockname below reads back which it was, so
        // servers running side by side do not collide.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 32);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last: the socket already listens and the port is known, so a test can connect as
        // soon as the constructor returns.
        thread_ = std::thread([this] { acceptLoop(); });
    }
    ~HttpTestServer() {
        stop_ = true;
        // The accept thread goes first; after that no worker can be added, and the list can be
        // walked without the lock.
        thread_.join();
        for (auto& t : workers_) t.join();
        ::close(fd_);
    }

    void set(const std::string& path, Answer a) {
        std::lock_guard lock(m_);
        answers_[path] = std::move(a);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int hits(const std::string& path) {
        std::lock_guard lock(m_);
        // A path never requested is entered with a count of 0.
        return hits_[path];
    }
    int port() const { return port_; }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // Wakes every 50 ms to look at the stop flag, which a blocking accept would not do.
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::lock_guard lock(m_);
            workers_.emplace_back([this, c] { serve(c); });
        }
    }

    void serve(int c) {
        std::string req;
        char buf[4096];
        // Reads up to the blank line that ends the request head; a request body is not waited for.
        while (req.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (stop_ || ::poll(&p, 1, 50) < 0) break;
            if (!(p.revents & POLLIN)) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, size_t(n));
        }
        std::string path;
        auto sp = req.find(' ');
        // Takes the text between the first two spaces: in "GET /ok HTTP/1.1" they are at 3 and 7,
        // giving 3 characters from position 4, "/ok".
        if (sp != std::string::npos) path = req.substr(sp + 1, req.find(' ', sp + 1) - sp - 1);
        Answer a;
        {
            std::lock_guard lock(m_);
            ++hits_[path];
            auto it = answers_.find(path);
            // Copied, so the delay and the sending run without the lock and a slow answer does not
            // hold up other connections.
            if (it != answers_.end()) a = it->second;
            else a.status = 404, a.body = "not found";
        }
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(a.delayMs);
        while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Announces the full body size even when the body is cut, which is how the client can tell
        // that bytes are missing.
        std::string out = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Length: " + std::to_string(a.body.size()) +
                          "\r\nConnection: close\r\n";
        for (auto& h : a.headers) out += h + "\r\n";
        out += "\r\n";
        out += a.cutAfter < a.body.size() ? a.body.substr(0, a.cutAfter) : a.body;
        size_t sent = 0;
        while (sent < out.size() && !stop_) {
            // May take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a client that
            // has hung up into an error return instead of a SIGPIPE that would end the test
            // program.
            ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex m_;
    // Finished workers stay here until the destructor joins them.
    std::vector<std::thread> workers_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> hits_;
};

}  // namespace frtest
