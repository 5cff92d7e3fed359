/*
 * Runs HTTP GETs in helper processes, driven by a single worker thread. get queues a job under the
 * client's mutex and wakes the worker through an eventfd; the worker spawns the helper, collects
 * its pipes until they end, reaps it, turns its report line into the Response and then runs the
 * callback. Running jobs belong to the worker, and cancelling goes through an atomic flag on the
 * Transfer. Stopping is final for a client: it kills the running helpers and completes what is
 * left without callbacks.
 */
#include "engine/platform/Http.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/App.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Companion.hpp"
#include "engine/platform/FetchProtocol.hpp"

extern char** environ;

namespace fr::http {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

using Clock = std::chrono::steady_clock;

// The helper's own timeout ends a transfer; this one only ends a helper that
// stopped answering, after its start-up and its own limit.
constexpr std::chrono::milliseconds kHelperGrace{5000};

// A descriptor out of the way of 0-3, which the helper's are set to.
int highFd(int fd) {
    if (fd < 0) return fd;
    // F_DUPFD_CLOEXEC picks the lowest free number from 10 up. Were report[1] to be 1, the
    // helper's first dup2 onto 1 would overwrite it before it could be copied to 3.
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return moved;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

bool isWebAddress(const std::string& url) {
    std::string l = lower(url.substr(0, 8));
    bool scheme = l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
    if (!scheme) return false;
    size_t hostStart = l.rfind("https://", 0) == 0 ? 8 : 7;
    if (url.size() <= hostStart) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

// One worker thread runs every transfer, each in a helper process of its
// own (engine/platform/fetcher): libcurl and TLS stay out of the game.
class Client {
public:
    // Held by the engine: a test's reset ends every transfer (without their
    // callbacks) and the next request starts a new worker.
    static Client& get() { return Engine::state<Client>(); }
    static Client* existing() { return Engine::existing<Client>(); }

    std::shared_ptr<Transfer> start(Request req, std::function<void(const Response&)> onDone) {
        auto t = std::make_shared<Transfer>();
        // A refused address is completed at once on the caller's thread, so onDone runs before
        // start returns.
        if (!isWebAddress(req.url)) {
            t->response_.error = "not an http or https address";
            finish(t, onDone);
            return t;
        }
        std::lock_guard lock(mutex_);
        if (stopped_) {
            t->response_.error = "the HTTP service has stopped";
            finish(t, onDone);
            return t;
        }
        if (!thread_.joinable()) {
            wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            thread_ = std::thread([this] { loop(); });
        }
        Job job;
        job.transfer = t;
        job.request = std::move(req);
        job.onDone = std::move(onDone);
        incoming_.push_back(std::move(job));
        wakeLocked();
        return t;
    }

    void wake() {
        std::lock_guard lock(mutex_);
        wakeLocked();
    }

    void stop() {
        {
            // The lock must be released before the join: loop takes the same mutex to see stopped_
            // and would otherwise never end.
            std::lock_guard lock(mutex_);
            if (stopped_) return;
            stopped_ = true;
            wakeLocked();
        }
        if (thread_.joinable()) thread_.join();
    }

    ~Client() {
        stop();
        closeFd(wakeFd_);
    }

private:
    // Holds one transfer from queue to completion. No destructor closes its descriptors or removes
    // its temporary file, so a job must not be dropped before complete has run.
    struct Job {
        std::shared_ptr<Transfer> transfer;
        Request request;
        std::function<void(const Response&)> onDone;
        pid_t pid = -1;
        int bodyFd = -1;    // memory mode: the pipe the helper writes the body to
        int reportFd = -1;  // the pipe of its report line
        int fileFd = -1;    // file mode: the temporary file, the helper's output
        std::string tempPath;
        std::string body;
        std::string report;
        Clock::time_point deadline;
        bool tooBig = false;
        bool timedOut = false;
    };

    friend class fr::Engine;  // makes the one client
    Client() = default;

    static void finish(const std::shared_ptr<Transfer>& t, const std::function<void(const Response&)>& onDone) {
        // The release store publishes response_ to a thread that sees done_ through an acquire
        // load, so response_ must be filled before this. onDone then runs on the current thread;
        // on the worker, a slow one holds up the other transfers.
        t->done_.store(true, std::memory_order_release);
        if (onDone) onDone(t->response_);
    }

    // The caller holds mutex_. The eventfd counter adds up writes, so several wakes become one,
    // and a wake sent while the worker is busy is still there when it polls.
    void wakeLocked() {
        if (wakeFd_ >= 0) {
            std::uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
        }
    }

    // Found once per client; a missing helper fails every transfer clearly.
    const std::optional<std::filesystem::path>& helper() {
        if (!helperLooked_) {
            helper_ = findCompanion(fetch::kHelperFile);
            helperLooked_ = true;
        }
        return helper_;
    }

    static void kill(Job& job) {
        // The check matters: pid is -1 before the spawn and after the reaping, and kill with -1
        // would signal every process the program may signal.
        if (job.pid > 0) ::kill(job.pid, SIGKILL);
    }

    // Starts the helper of a job; false with the error set when it cannot.
    bool begin(Job& job) {
        Response& out = job.transfer->response_;
        const auto& path = helper();
        if (!path) {
            out.error = std::string("HTTP is not available: the fetch helper ") + fetch::kHelperFile + " is missing";
            return false;
        }
        const Request& r = job.request;
        int body[2] = {-1, -1}, report[2] = {-1, -1};
        if (!r.toFile.empty()) {
            job.tempPath = r.toFile + ".partXXXXXX";
            job.fileFd = highFd(::mkostemp(job.tempPath.data(), O_CLOEXEC));
            if (job.fileFd < 0) {
                out.error = "cannot create a temporary file beside " + r.toFile;
                std::remove(job.tempPath.c_str());
                job.tempPath.clear();
                return false;
            }
        } else if (::pipe2(body, O_CLOEXEC) != 0) {
            out.error = std::string("cannot start the fetch helper: ") + std::strerror(errno);
            return false;
        }
        if (::pipe2(report, O_CLOEXEC) != 0) {
            closeFd(body[0]);
            closeFd(body[1]);
            out.error = std::string("cannot start the fetch helper: ") + std::strerror(errno);
            return false;
        }
        for (int* fd : {&body[0], &body[1], &report[0], &report[1]}) *fd = highFd(*fd);
        // In file mode bodyFd stays -1, and the report pipe alone tells when the helper is done.
        int output = job.fileFd >= 0 ? job.fileFd : body[1];

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, output, 1);
        posix_spawn_file_actions_adddup2(&actions, report[1], fetch::kReportFd);
        posix_spawn_file_actions_addclosefrom_np(&actions, fetch::kReportFd + 1);
        std::string timeout = std::to_string(r.timeoutMs), connect = std::to_string(r.connectTimeoutMs),
                    maxBytes = std::to_string(r.maxBytes), parent = std::to_string(::getpid());
        std::string program = path->string();
        std::vector<char*> argv = {program.data(),  job.request.url.data(), timeout.data(), connect.data(),
                                   maxBytes.data(), parent.data(),          nullptr};
        int err = ::posix_spawn(&job.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copies of the write ends must go: while one is open, read never reports the
        // end of the pipe and the job would never finish.
        closeFd(body[1]);
        closeFd(report[1]);
        if (err != 0) {
            job.pid = -1;
            closeFd(body[0]);
            closeFd(report[0]);
            out.error = std::string("cannot start the fetch helper: ") + std::strerror(err);
            return false;
        }
        job.bodyFd = body[0];
        job.reportFd = report[0];
        // A timeoutMs of 10000 gives the helper 15 seconds before it is killed.
        job.deadline = Clock::now() + std::chrono::milliseconds(r.timeoutMs) + kHelperGrace;
        return true;
    }

    // Reads what a pipe holds; closes it at its end.
    static void drain(int& fd, std::string& into) {
        char buf[16384];
        // The descriptor must be non-blocking: the loop reads until EAGAIN, and a blocking read
        // would hold up the other jobs. A read of 0 or another error closes it, which advance
        // takes as the end.
        while (fd >= 0) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                into.append(buf, size_t(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
            closeFd(fd);
        }
    }

    // Reads what the helper wrote; true once it has ended and was reaped.
    static bool advance(Job& job, Clock::time_point now) {
        if (job.bodyFd >= 0) {
            drain(job.bodyFd, job.body);
            // This measures memory mode; in file mode the limit shows up through the helper's
            // kTooBig flag. A body of exactly maxBytes passes.
            if (job.body.size() > job.request.maxBytes && !job.tooBig) {
                job.tooBig = true;
                kill(job);
            }
        }
        drain(job.reportFd, job.report);
        // A killed helper is not done yet: its pipes reach their end on this or a later pass. Its
        // pid cannot be reused until it is reaped, so repeated kills hit the right process.
        if (job.transfer->cancel_.load()) kill(job);
        if (now > job.deadline && !job.timedOut) {
            job.timedOut = true;
            kill(job);
        }
        // Both pipes must have ended before the blocking waitpid; calling it earlier would stall
        // the other transfers for as long as the helper runs.
        if (job.bodyFd >= 0 || job.reportFd >= 0) return false;
        int status = 0;
        while (::waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {}
        job.pid = -1;
        return true;
    }

    static void setNonBlocking(int fd) {
        if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }

    void complete(Job& job, bool notify) {
        Response& out = job.transfer->response_;
        fetch::Report report;
        bool answered = fetch::parseReport(job.report, report);
        bool flushed = true;
        if (job.fileFd >= 0) {
            flushed = ::fsync(job.fileFd) == 0;
            // close stands first in the expression so that it runs even after a failed fsync.
            flushed = ::close(job.fileFd) == 0 && flushed;
            job.fileFd = -1;
        }
        out.status = answered ? report.status : 0;
        out.retryAfterSeconds = answered ? report.retryAfter : -1;
        // An error set earlier, by begin or a stop, is kept. The order decides which cause is
        // named: a helper killed for size or time may leave no report, so those cases are tested
        // before the missing answer. A status of 404 without a transfer error becomes "HTTP 404".
        if (out.error.empty()) {
            auto flagged = [&](char f) { return report.flags.find(f) != std::string::npos; };
            if (job.transfer->cancel_.load()) out.error = "cancelled";
            else if (job.tooBig || flagged(fetch::kTooBig))
                out.error = "the body is larger than the limit of " + std::to_string(job.request.maxBytes) + " bytes";
            else if (flagged(fetch::kWriteFailed) || !flushed) out.error = "cannot write the temporary file";
            else if (job.timedOut) out.error = "Timeout was reached";
            else if (!answered) out.error = "the fetch helper ended without an answer";
            else if (!report.error.empty()) out.error = report.error;
            else if (out.status < 200 || out.status > 299) out.error = "HTTP " + std::to_string(out.status);
        }
        out.ok = out.error.empty();
        // On success the file passes to the Transfer, whose destructor removes whatever is still
        // at that path; on failure it is deleted here.
        if (out.ok && !job.tempPath.empty()) out.tempFile = job.tempPath;
        else if (!job.tempPath.empty()) std::remove(job.tempPath.c_str());
        if (out.ok) out.body = std::move(job.body);
        if (notify) finish(job.transfer, job.onDone);
        else job.transfer->done_.store(true, std::memory_order_release);
    }

    void loop() {
        std::vector<std::unique_ptr<Job>> running;
        while (true) {
            std::vector<Job> fresh;
            bool stopping;
            {
                std::lock_guard lock(mutex_);
                // The queue is swapped out so that spawning and callbacks run without the lock; a
                // callback can then call get or cancel.
                fresh.swap(incoming_);
                stopping = stopped_;
            }
            for (auto& j : fresh) {
                auto job = std::make_unique<Job>(std::move(j));
                if (stopping) {
                    job->transfer->response_.error = "the HTTP service has stopped";
                    complete(*job, false);
                } else if (!begin(*job)) {
                    complete(*job, true);
                } else {
                    setNonBlocking(job->bodyFd);
                    setNonBlocking(job->reportFd);
                    running.push_back(std::move(job));
                }
            }
            if (stopping) {
                // The order matters: with the helper killed and both pipes closed, advance goes
                // straight to waitpid and reaps it. An open pipe could make it return early and
                // leave a zombie.
                for (auto& job : running) {
                    job->transfer->cancel_.store(true);
                    kill(*job);
                    closeFd(job->bodyFd);
                    closeFd(job->reportFd);
                    advance(*job, Clock::now());
                    complete(*job, false);
                }
                return;
            }
            auto now = Clock::now();
            for (auto it = running.begin(); it != running.end();) {
                if (advance(**it, now)) {
                    complete(**it, true);
                    it = running.erase(it);
                } else {
                    ++it;
                }
            }
            std::vector<pollfd> fds = {{wakeFd_, POLLIN, 0}};
            for (auto& job : running)
                for (int fd : {job->bodyFd, job->reportFd})
                    if (fd >= 0) fds.push_back({fd, POLLIN, 0});
            // Cancels and deadlines are looked at on every wake-up and tenth of a second.
            ::poll(fds.data(), nfds_t(fds.size()), running.empty() ? -1 : 100);
            std::uint64_t count = 0;
            // Reading resets the counter to 0; otherwise poll would return at once from then on.
            [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
        }
    }

    std::mutex mutex_;
    std::thread thread_;
    int wakeFd_ = -1;
    std::vector<Job> incoming_;
    bool stopped_ = false;
    bool helperLooked_ = false;
    std::optional<std::filesystem::path> helper_;
};

Transfer::~Transfer() {
    if (!response_.tempFile.empty()) {
        std::error_code ec;
        std::filesystem::remove(response_.tempFile, ec);
    }
}

void Transfer::cancel() {
    // This only asks: the worker does the kill and completes the transfer. The flag is set before
    // the wake, so the pass that follows already finds it.
    cancel_.store(true);
    if (Client* c = Client::existing()) c->wake();
}

std::shared_ptr<Transfer> get(Request request, std::function<void(const Response&)> onDone) {
    return Client::get().start(std::move(request), std::move(onDone));
}

void shutdown() {
    // The first stop joins the worker, so it returns after the running helpers are killed and
    // reaped; later requests to this client fail with an error.
    if (Client* c = Client::existing()) c->stop();
}

FR_SERVICE(
    "http", 20, [] { return true; }, [] { shutdown(); });

}  // namespace fr::http
