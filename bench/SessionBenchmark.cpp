// session_benchmark: a 50 MB body from a loopback server through the download
// session against `curl -o /dev/null` of the same address in the same run, and
// the time from cancel() to the return of the cancelled download.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"
#include "update/session/InternetSessionFactoryImpl.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::LoopbackHttpServer;
using windows::internet::InternetSessionFactoryImpl;

// 50 shifted left by 20: 52,428,800 bytes, 50 MiB.
constexpr std::size_t BODY = 50u << 20;
// Throughput runs per tool; only the best time of each is reported.
constexpr int RUNS = 5;
constexpr int CANCELS = 20;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The minimum is the run least disturbed by other load; times must not be empty.
double best(std::vector<double> times) { return *std::min_element(times.begin(), times.end()); }

// The upper median: for 20 sorted times it takes index 10, the 11th.
double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double curlRun(const std::string& url) {
    // The URL goes in single quotes for the shell; any nonzero status, curl missing included, ends
    // the benchmark with exit code 1.
    const std::string command = "curl -s -o /dev/null '" + url + "'";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "curl failed: %s\n", command.c_str());
        std::exit(1);
    }
    return millisecondsSince(start);
}

double sessionRun(InternetSessionFactoryImpl& factory, const std::string& url) {
    // The session is created before the clock starts, so only the download itself is timed.
    const auto session = factory.createSession(BODY);
    const auto start = Clock::now();
    const auto body = session->download(url);
    const double elapsed = millisecondsSince(start);
    // A body of the wrong size ends the benchmark, so an incomplete download is never counted as
    // fast.
    if (body.size() != BODY) {
        std::fprintf(stderr, "the session returned %zu bytes\n", body.size());
        std::exit(1);
    }
    return elapsed;
}

// From cancel() until the download on the worker has thrown.
double cancelLatency(InternetSessionFactoryImpl& factory, LoopbackHttpServer& server, const std::string& path) {
    const auto session = factory.createSession(1u << 30);
    auto worker = std::async(std::launch::async, [&] {
        try {
            // Only CancelledException is swallowed; any other exception surfaces from
            // worker.get().
            session->download(server.url(path));
        } catch (const windows::internet::CancelledException&) {
        }
    });
    // Waiting for the server to see the request makes cancel hit a download already in flight.
    server.waitForRequest(path);
    const auto start = Clock::now();
    session->cancel();
    // get() blocks until the worker returns, so the time covers cancel plus the download's
    // unwinding.
    worker.get();
    return millisecondsSince(start);
}

void throughput(InternetSessionFactoryImpl& factory, LoopbackHttpServer& server) {
    server.serve("/body", std::string(BODY, '\x5a'));
    const std::string url = server.url("/body");
    std::vector<double> curlTimes, sessionTimes;
    for (int run = 0; run < RUNS; ++run) {
        // curl and session runs alternate, so both meet similar machine conditions.
        curlTimes.push_back(curlRun(url));
        sessionTimes.push_back(sessionRun(factory, url));
    }
    // MiB times 1000 divided by milliseconds gives MiB per second; for example, 50 MiB in 100 ms
    // is 500 MB/s.
    const double mb = BODY / 1048576.0;
    std::printf("50 MB body, best of %d: curl -o /dev/null %.1f ms (%.0f MB/s), session %.1f ms (%.0f MB/s), "
                "session/curl %.2f\n",
                RUNS, best(curlTimes), mb * 1000 / best(curlTimes), best(sessionTimes),
                mb * 1000 / best(sessionTimes), best(sessionTimes) / best(curlTimes));
}

void cancelling(InternetSessionFactoryImpl& factory, LoopbackHttpServer& server) {
    server.hold("/silent");
    server.endless("/endless");
    for (const char* path : {"/silent", "/endless"}) {
        std::vector<double> times;
        // Each of the two paths gets CANCELS timed cancels, reported as median and maximum.
        for (int run = 0; run < CANCELS; ++run) times.push_back(cancelLatency(factory, server, path));
        std::printf("cancel latency, %s (%d runs): median %.3f ms, max %.3f ms\n", path, CANCELS, median(times),
                    *std::max_element(times.begin(), times.end()));
    }
}

}  // namespace

int main() {
    InternetSessionFactoryImpl factory;
    {
        LoopbackHttpServer server;
        throughput(factory, server);
    }
    LoopbackHttpServer server;
    cancelling(factory, server);
    return 0;
}
