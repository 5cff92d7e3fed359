#include "engine/platform/Http.hpp"

#include <curl/curl.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/core/App.hpp"
#include "engine/core/Engine.hpp"

namespace fr::http {

namespace {

// libcurl, and the TLS and protocol libraries under it, are loaded by the
// HTTP thread when the first transfer starts, not with the program: most
// runs never fetch anything, or not before the first frame is shown.
struct Curl {
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_getdate) getdate = nullptr;
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    bool ok = false;
};

const Curl& curl() {
    static const Curl api = [] {
        Curl c;
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return c;
        bool all = true;
        auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn;
        };
        bind(c.easy_cleanup, "curl_easy_cleanup");
        bind(c.easy_getinfo, "curl_easy_getinfo");
        bind(c.easy_init, "curl_easy_init");
        bind(c.easy_setopt, "curl_easy_setopt");
        bind(c.easy_strerror, "curl_easy_strerror");
        bind(c.getdate, "curl_getdate");
        bind(c.global_init, "curl_global_init");
        bind(c.multi_add_handle, "curl_multi_add_handle");
        bind(c.multi_cleanup, "curl_multi_cleanup");
        bind(c.multi_info_read, "curl_multi_info_read");
        bind(c.multi_init, "curl_multi_init");
        bind(c.multi_perform, "curl_multi_perform");
        bind(c.multi_poll, "curl_multi_poll");
        bind(c.multi_remove_handle, "curl_multi_remove_handle");
        bind(c.multi_wakeup, "curl_multi_wakeup");
        // OpenSSL (under libcurl here) would register its clean-up to run at
        // exit when this thread starts it. A program ending meanwhile ran that
        // clean-up first (it was registered last) and freed the locks this
        // thread was still starting with: the thread spun for ever on them,
        // or crashed, while the exit waited to join it. Started here first
        // without a clean-up, nothing is torn down under it (the process
        // ends anyway).
        using InitCrypto = int (*)(std::uint64_t, const void*);
        if (auto init = reinterpret_cast<InitCrypto>(dlsym(lib, "OPENSSL_init_crypto"))) {
            const std::uint64_t kNoAtExit = 0x00080000;  // OPENSSL_INIT_NO_ATEXIT
            init(kNoAtExit, nullptr);
        }
        c.ok = all && c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return c;
    }();
    return api;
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
    time_t when = curl().getdate(value.c_str(), nullptr);
    if (when < 0) return -1;
    return std::max(0.0, double(when - std::time(nullptr)));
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

// One worker thread runs every transfer through a curl multi handle.
class Client {
public:
    // Held by the engine: a test's reset ends every transfer (without their
    // callbacks) and the next request starts a new worker.
    static Client& get() { return Engine::state<Client>(); }
    static Client* existing() { return Engine::existing<Client>(); }

    std::shared_ptr<Transfer> start(Request req, std::function<void(const Response&)> onDone) {
        auto t = std::make_shared<Transfer>();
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
        if (unavailable_) {
            t->response_.error = kUnavailable;
            finish(t, onDone);
            return t;
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
        Job job;
        job.transfer = t;
        job.request = std::move(req);
        job.onDone = std::move(onDone);
        incoming_.push_back(std::move(job));
        if (multi_) curl().multi_wakeup(multi_);
        return t;
    }

    void wake() {
        std::lock_guard lock(mutex_);
        if (multi_) curl().multi_wakeup(multi_);
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopped_) return;
            stopped_ = true;
            if (multi_) curl().multi_wakeup(multi_);
        }
        if (thread_.joinable()) thread_.join();
    }

    ~Client() {
        stop();
        if (multi_) curl().multi_cleanup(multi_);
    }

private:
    struct Job {
        std::shared_ptr<Transfer> transfer;
        Request request;
        std::function<void(const Response&)> onDone;
        CURL* easy = nullptr;
        FILE* file = nullptr;
        std::string tempPath;
        std::string body;
        std::uint64_t bytes = 0;
        bool tooBig = false;
        bool writeFailed = false;
        double retryAfter = -1;
    };

    friend class fr::Engine;  // makes the one client
    Client() = default;
    static constexpr const char* kUnavailable = "HTTP is not available: libcurl could not be loaded";

    static void finish(const std::shared_ptr<Transfer>& t, const std::function<void(const Response&)>& onDone) {
        t->done_.store(true, std::memory_order_release);
        if (onDone) onDone(t->response_);
    }

    static size_t onWrite(char* data, size_t size, size_t n, void* user) {
        auto* job = static_cast<Job*>(user);
        size_t len = size * n;
        if (job->transfer->cancel_.load()) return 0;
        if (job->bytes + len > job->request.maxBytes) {
            job->tooBig = true;
            return 0;
        }
        job->bytes += len;
        if (job->file) {
            if (std::fwrite(data, 1, len, job->file) != len) {
                job->writeFailed = true;
                return 0;
            }
        } else {
            job->body.append(data, len);
        }
        return len;
    }

    static size_t onHeader(char* data, size_t size, size_t n, void* user) {
        auto* job = static_cast<Job*>(user);
        std::string line(data, size * n);
        auto colon = line.find(':');
        if (colon != std::string::npos && lower(line.substr(0, colon)) == "retry-after") {
            std::string v = line.substr(colon + 1);
            v.erase(0, v.find_first_not_of(" \t"));
            v.erase(v.find_last_not_of(" \t\r\n") + 1);
            job->retryAfter = parseRetryAfter(v);
        }
        return size * n;
    }

    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Job*>(user)->transfer->cancel_.load() ? 1 : 0;
    }

    bool begin(Job& job) {
        const Request& r = job.request;
        if (!r.toFile.empty()) {
            job.tempPath = r.toFile + ".partXXXXXX";
            int fd = ::mkstemp(job.tempPath.data());
            if (fd < 0 || !(job.file = ::fdopen(fd, "wb"))) {
                if (fd >= 0) ::close(fd);
                job.transfer->response_.error = "cannot create a temporary file beside " + r.toFile;
                job.tempPath.clear();
                return false;
            }
        }
        CURL* e = job.easy = curl().easy_init();
        curl().easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A secure address may not be redirected to a plain one.
        bool secure = lower(r.url.substr(0, 8)) == "https://";
        curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl().easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, r.timeoutMs);
        curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(r.connectTimeoutMs, r.timeoutMs));
        curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(r.maxBytes));
        curl().easy_setopt(e, CURLOPT_USERAGENT, "fennrig/1.0");
        curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &Client::onWrite);
        curl().easy_setopt(e, CURLOPT_WRITEDATA, &job);
        curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, &Client::onHeader);
        curl().easy_setopt(e, CURLOPT_HEADERDATA, &job);
        curl().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Client::onProgress);
        curl().easy_setopt(e, CURLOPT_XFERINFODATA, &job);
        curl().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl().easy_setopt(e, CURLOPT_PRIVATE, &job);
        curl().multi_add_handle(multi_, e);
        return true;
    }

    void complete(Job& job, CURLcode code, bool notify) {
        Response& out = job.transfer->response_;
        long status = 0;
        if (job.easy) {
            curl().easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
            curl().multi_remove_handle(multi_, job.easy);
            curl().easy_cleanup(job.easy);
            job.easy = nullptr;
        }
        bool flushed = true;
        if (job.file) {
            flushed = std::fflush(job.file) == 0 && ::fsync(::fileno(job.file)) == 0;
            flushed = (std::fclose(job.file) == 0) && flushed;
            job.file = nullptr;
        }
        out.status = status;
        out.retryAfterSeconds = job.retryAfter;
        if (out.error.empty()) {
            if (job.transfer->cancel_.load()) out.error = "cancelled";
            else if (job.tooBig || code == CURLE_FILESIZE_EXCEEDED)
                out.error = "the body is larger than the limit of " + std::to_string(job.request.maxBytes) + " bytes";
            else if (job.writeFailed || !flushed) out.error = "cannot write the temporary file";
            else if (code != CURLE_OK) out.error = curl().easy_strerror(code);
            else if (status < 200 || status > 299) out.error = "HTTP " + std::to_string(status);
        }
        out.ok = out.error.empty();
        if (out.ok && !job.tempPath.empty()) out.tempFile = job.tempPath;
        else if (!job.tempPath.empty()) std::remove(job.tempPath.c_str());
        if (out.ok) out.body = std::move(job.body);
        if (notify) finish(job.transfer, job.onDone);
        else job.transfer->done_.store(true, std::memory_order_release);
    }

    void loop() {
        CURLM* multi = curl().ok ? curl().multi_init() : nullptr;
        std::vector<Job> refused;
        {
            std::lock_guard lock(mutex_);
            multi_ = multi;
            unavailable_ = !multi;
            if (unavailable_) refused.swap(incoming_);
        }
        if (!multi) {
            for (auto& j : refused) {
                j.transfer->response_.error = kUnavailable;
                finish(j.transfer, j.onDone);
            }
            return;
        }
        std::vector<std::unique_ptr<Job>> running;
        while (true) {
            std::vector<Job> fresh;
            bool stopping;
            {
                std::lock_guard lock(mutex_);
                fresh.swap(incoming_);
                stopping = stopped_;
            }
            for (auto& j : fresh) {
                auto job = std::make_unique<Job>(std::move(j));
                if (stopping) {
                    job->transfer->response_.error = "the HTTP service has stopped";
                    complete(*job, CURLE_OK, false);
                } else if (!begin(*job)) {
                    complete(*job, CURLE_OK, true);
                } else {
                    running.push_back(std::move(job));
                }
            }
            if (stopping) {
                for (auto& job : running) {
                    job->transfer->cancel_.store(true);
                    complete(*job, CURLE_ABORTED_BY_CALLBACK, false);
                }
                return;
            }
            int still = 0;
            curl().multi_perform(multi_, &still);
            int left = 0;
            while (CURLMsg* msg = curl().multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Job* job = nullptr;
                curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &job);
                CURLcode code = msg->data.result;
                auto it = std::find_if(running.begin(), running.end(), [&](auto& p) { return p.get() == job; });
                if (it == running.end()) continue;
                complete(**it, code, true);
                running.erase(it);
            }
            // Cancelled transfers end at their next progress call; idle ones are woken.
            curl().multi_poll(multi_, nullptr, 0, running.empty() ? 1000 : 100, nullptr);
        }
    }

    std::mutex mutex_;
    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::vector<Job> incoming_;
    bool stopped_ = false;
    bool unavailable_ = false;  // libcurl could not be loaded
};

Transfer::~Transfer() {
    if (!response_.tempFile.empty()) {
        std::error_code ec;
        std::filesystem::remove(response_.tempFile, ec);
    }
}

void Transfer::cancel() {
    cancel_.store(true);
    if (Client* c = Client::existing()) c->wake();
}

std::shared_ptr<Transfer> get(Request request, std::function<void(const Response&)> onDone) {
    return Client::get().start(std::move(request), std::move(onDone));
}

void shutdown() {
    if (Client* c = Client::existing()) c->stop();
}

FR_SERVICE(
    "http", 20, [] { return true; }, [] { shutdown(); });

}  // namespace fr::http
