/*
 * Checks the download session against a loopback HTTP server: whole bodies and the byte counts
 * reported to observers, redirects, error statuses, refused schemes, the size limit, cancelling, a
 * stall timeout and a configured proxy. Each test gets a fresh server and factory from the fixture
 * and makes its sessions from that factory. failureOf turns a failed download into its message
 * text, so tests compare whole messages, or only the prefix built by internetFailure where the
 * system text varies. BytesReadLog watches one session for its own lifetime and records
 * getBytesRead at each notification, which is how chunk sizes and notification counts are checked.
 * The cancel tests run the download on a std::async worker and bound their wait with NO_HANG.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"
#include "update/session/InternetSessionFactoryImpl.h"
#include "update/session/InternetSessionImpl.h"

namespace {

using com::quorvex::products::tamblix::Observable;
using com::quorvex::products::tamblix::Observer;
using testing_support::LoopbackHttpServer;
using windows::internet::CancelledException;
using windows::internet::InternetSession;
using windows::internet::InternetSessionException;
using windows::internet::InternetSessionFactoryImpl;
using windows::internet::InternetSessionImpl;
using windows::internet::SessionSettings;

using Bytes = std::vector<char>;

// Default session limit of 1 << 20 = 1048576 bytes, well above the largest ordinary body served
// here (256 * 1024 + 17 = 262161); tests that probe the limit pass their own.
constexpr std::size_t LIMIT = 1 << 20;
// Far beyond any prompt end, short of a hang.
constexpr auto NO_HANG = std::chrono::seconds(30);

// The byte counts the session reported, one per notification.
class BytesReadLog : public Observer {
public:
    // The log adds itself to the session's observers and removes itself in its destructor, so it
    // must not outlive the session; in each test it is declared after the session and is therefore
    // destroyed first.
    explicit BytesReadLog(InternetSession& session) : _session(session) { _session.addObserver(this); }
    ~BytesReadLog() override { _session.removeObserver(this); }
    // The count is read at the moment of the notification, so each entry is the running total
    // after that chunk, not the chunk's size.
    void onNotify(Observable*) override { counts.push_back(_session.getBytesRead()); }

    std::vector<int> counts;

private:
    InternetSession& _session;
};

// The fixed prefix of every network or server failure; the client's own system text follows it, so
// most tests only match this prefix with rfind(prefix, 0) == 0.
std::string internetFailure(const std::string& url) {
    return "CInternetException* e:\nError connecting or downloading data from: " + url + "\nSystem error message: ";
}

std::string cancelled(const std::string& url) { return "Internet connection to " + url + " cancelled."; }

// The result is deterministic and holds NUL and every other byte value, so a body cut at a zero
// byte or handled as text would fail the comparison. Because 7 is odd, each run of 256 positions
// covers all 256 values; for example, i = 1 gives 7, and i = 256 gives (1792 + 1) & 0xFF = 1.
std::string binaryBody(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return body;
}

class InternetSessionTest : public ::testing::Test {
protected:
    // Each call makes a new session with no earlier state; limit is the largest body that session
    // will accept.
    std::unique_ptr<InternetSession> session(std::size_t limit = LIMIT) { return factory.createSession(limit); }

    // The failure text of a download that must fail, "" when it did not.
    static std::string failureOf(InternetSession& session, const std::string& url) {
        // The handler for CancelledException comes first, and the first matching handler wins, so
        // a cancel keeps its "cancelled: " prefix however the two exception types are related.
        try {
            session.download(url);
        } catch (const CancelledException& e) {
            return "cancelled: " + e.getMessage();
        } catch (const InternetSessionException& e) {
            return e.getMessage();
        }
        // An empty result means the download returned normally; the bytes it returned are
        // discarded.
        return "";
    }

    // Downloads url on another thread and cancels once the server has the request
    // (and, with atLeast, once that many bytes arrived); the worker's failure text.
    // The limit is far above what arrives before the cancel, however late this
    // thread is scheduled: the download must end by the cancel, never by the limit.
    std::string cancelWhileDownloading(const std::string& path, int atLeast = 0) {
        // A limit of 1 << 30 bytes, so a cancel that does not work shows up as a hang or a timeout
        // and never as a limit failure.
        auto downloading = session(std::size_t{1} << 30);
        InternetSession& running = *downloading;
        // The lambda captures the session by reference; the wait and get below happen before the
        // unique_ptr goes out of scope, which keeps the session alive while the worker uses it.
        auto worker = std::async(std::launch::async, [&] { return failureOf(running, server.url(path)); });
        EXPECT_TRUE(server.waitForRequest(path));
        // Polls in steps of at most 1 ms until atLeast bytes have arrived, or the worker has
        // already ended (for example, because the download failed), so the loop cannot spin
        // forever on a download that is over.
        while (running.getBytesRead() < atLeast && worker.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        }
        // The cancel is called from this thread while the worker is blocked inside download; the
        // test expects the worker to end with a CancelledException.
        running.cancel();
        EXPECT_EQ(worker.wait_for(NO_HANG), std::future_status::ready) << "the cancelled download does not end";
        return worker.get();
    }

    LoopbackHttpServer server;
    InternetSessionFactoryImpl factory;
};

// The sizes sit around the 1024-byte chunk edge. For 3000 bytes, (3000 + 1023) / 1024 = 3 data
// notifications plus the one after the empty read, so there are at least 4 counts.
TEST_F(InternetSessionTest, ReturnsEveryByteInChunksOfAtMost1024WithOneMoreNotificationAtTheEnd) {
    const std::size_t sizes[] = {1, 1023, 1024, 1025, 3000, 256 * 1024 + 17};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string body = binaryBody(size);
        server.serve("/body", body);
        auto downloading = session();
        BytesReadLog log(*downloading);

        EXPECT_EQ(downloading->download(server.url("/body")), Bytes(body.begin(), body.end()));
        EXPECT_EQ(downloading->getBytesRead(), static_cast<int>(size));
        // At 1024 bytes this requires at least (1024 + 1023) / 1024 + 1 = 2 counts, for example
        // {1024, 1024}.
        ASSERT_GE(log.counts.size(), (size + 1023) / 1024 + 1);
        int previous = 0;
        // The last notification is left out of this loop because it repeats the total and so is
        // not greater than the one before it.
        for (std::size_t i = 0; i + 1 < log.counts.size(); ++i) {
            EXPECT_GT(log.counts[i], previous);
            EXPECT_LE(log.counts[i] - previous, 1024);
            previous = log.counts[i];
        }
        EXPECT_EQ(log.counts.back(), static_cast<int>(size)) << "the last notification follows the empty read";
        // The count before the last one also equals the size, which shows that the final read
        // added no bytes.
        EXPECT_EQ(log.counts[log.counts.size() - 2], static_cast<int>(size));
    }
}

// With no data chunk, the only notification left is the one after the empty read, and it reports
// 0.
TEST_F(InternetSessionTest, AnEmptyBodyIsAnEmptyBufferAfterExactlyOneNotification) {
    server.serve("/empty", "");
    auto downloading = session();
    BytesReadLog log(*downloading);
    EXPECT_TRUE(downloading->download(server.url("/empty")).empty());
    EXPECT_EQ(log.counts, std::vector<int>{0});
}

// "/moved" is redirected with a relative path; "/moved-twice" is redirected with a full address
// and status 301 to "/moved", so it takes two hops.
TEST_F(InternetSessionTest, ABodyIsReturnedAfterRedirects) {
    server.serve("/target", "moved here");
    server.redirect("/moved", "/target");
    server.redirect("/moved-twice", server.url("/moved"), 301);
    for (const char* path : {"/moved", "/moved-twice"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(session()->download(server.url(path)), (Bytes{'m', 'o', 'v', 'e', 'd', ' ', 'h', 'e', 'r', 'e'}));
    }
}

// An error page is a failed download, also at the end of a redirect, and none of
// its body reaches the observers.
TEST_F(InternetSessionTest, AnErrorStatusFailsTheDownloadWhateverItsBody) {
    // The error bodies vary in length and type; none of them may be returned or counted.
    server.serve("/missing", "<html>gone</html>", 404, "text/html");
    server.serve("/busy", std::string(5000, 'x'), 503, "text/html");
    server.serve("/broken", "", 500);
    server.serve("/refused", "no", 403, "text/plain");
    server.redirect("/moved-to-missing", "/missing");
    const struct {
        const char* path;
        int status;
    } cases[] = {{"/missing", 404}, {"/busy", 503}, {"/broken", 500}, {"/refused", 403}, {"/moved-to-missing", 404}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string url = server.url(c.path);
        auto downloading = session();
        BytesReadLog log(*downloading);
        EXPECT_EQ(failureOf(*downloading, url),
                  internetFailure(url) + "The server answered with the error status " + std::to_string(c.status) + ".");
        // A zero count and no notifications show that no byte of the error page reached the
        // observers.
        EXPECT_EQ(downloading->getBytesRead(), 0);
        EXPECT_TRUE(log.counts.empty());
        // After a failed download the session is back in IDLE, not left busy or cancelled.
        EXPECT_EQ(static_cast<InternetSessionImpl&>(*downloading).getSessionState(), InternetSessionImpl::IDLE);
    }
}

TEST_F(InternetSessionTest, AsksAsTheMicrosoftInternetBrowser) {
    server.serve("/agent", "x");
    session()->download(server.url("/agent"));
    // The agent header is compared exactly, as the server received it.
    EXPECT_EQ(server.lastAgent("/agent"), "Microsoft Internet Browser");
}

// A second download on the same session starts again from zero: the count is 3 afterwards, not
// 5000 + 3.
TEST_F(InternetSessionTest, ASessionDownloadsAgainFromZero) {
    server.serve("/long", binaryBody(5000));
    server.serve("/short", "abc");
    auto downloading = session();
    downloading->download(server.url("/long"));
    EXPECT_EQ(downloading->download(server.url("/short")), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(downloading->getBytesRead(), 3);
}

TEST_F(InternetSessionTest, FailuresOfTheNetworkAndTheServerNameTheAddress) {
    // The three addresses below are a closed local port (connection refused), a body that the
    // server breaks off, and a host in the reserved .invalid domain, which never resolves.
    server.breakOff("/dies", 100000, 30000);
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort()) + "/x";
    const std::string urls[] = {unreachable, server.url("/dies"), "http://no-such-host.invalid/update.xml"};
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        auto downloading = session();
        const std::string failure = failureOf(*downloading, url);
        EXPECT_EQ(failure.rfind(internetFailure(url), 0), 0u) << failure;
        // The message must go on past the fixed prefix with the client's own error text.
        EXPECT_GT(failure.size(), internetFailure(url).size()) << "the client's own text follows";
        EXPECT_EQ(static_cast<InternetSessionImpl&>(*downloading).getSessionState(), InternetSessionImpl::IDLE);
    }
}

// The scheme check applies to the first address, including an upper-case "FILE", and to redirect
// targets; in every case nothing is read and no observer is notified.
TEST_F(InternetSessionTest, OnlyHttpAndHttpsAreFetchedRedirectsIncluded) {
    server.redirect("/to-passwd", "file:///etc/passwd");
    server.redirect("/to-ftp", "ftp://127.0.0.1/x");
    const std::string urls[] = {"file:///etc/passwd", "FILE:///etc/passwd", "ftp://127.0.0.1/x",
                                "dict://127.0.0.1/x", server.url("/to-passwd"), server.url("/to-ftp")};
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        auto downloading = session();
        BytesReadLog log(*downloading);
        const std::string failure = failureOf(*downloading, url);
        EXPECT_EQ(failure.rfind(internetFailure(url), 0), 0u) << failure;
        EXPECT_EQ(downloading->getBytesRead(), 0);
        EXPECT_TRUE(log.counts.empty());
    }
}

TEST_F(InternetSessionTest, ABodyPastTheLimitEndsTheDownload) {
    // Three ways to overrun a 1000-byte limit: a declared length of 2000, a body with no declared
    // length, and a declared length of 4 GiB.
    server.serve("/declared", binaryBody(2000));
    // Far past the limit and without a length, but with an end: WinINet reads the
    // rest of a body whose request it closes.
    server.endless("/endless", 1u << 20);
    server.breakOff("/claims-4-gb", 4ull << 30, 1000);
    const char* paths[] = {"/declared", "/endless", "/claims-4-gb"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        auto downloading = session(1000);
        const std::string url = server.url(path);
        // A limit overrun is reported with the CFileException wording, not the CInternetException
        // prefix used for network failures.
        EXPECT_EQ(failureOf(*downloading, url), "CFileException* e\nError connecting or downloading data from: " + url +
                                                    "\nSystem error message: The data is longer than the 1000 bytes "
                                                    "allowed.");
        // The count reported never passes the limit, even though more bytes were on the wire.
        EXPECT_LE(downloading->getBytesRead(), 1000);
    }
}

// The limit is inclusive: a body of exactly 4096 bytes under a limit of 4096 comes back whole.
TEST_F(InternetSessionTest, ABodyOfExactlyTheLimitIsWhole) {
    const std::string body = binaryBody(4096);
    server.serve("/exact", body);
    EXPECT_EQ(session(4096)->download(server.url("/exact")), Bytes(body.begin(), body.end()));
}

TEST_F(InternetSessionTest, ACancelledSessionRefusesToDownloadWithoutConnecting) {
    server.serve("/doc", "content");
    // One session is cancelled before its first use and one after a successful download; both must
    // refuse every later download.
    auto fresh = session();
    fresh->cancel();
    auto used = session();
    used->download(server.url("/doc"));
    used->cancel();
    for (InternetSession* cancelledSession : {fresh.get(), used.get()}) {
        // Two attempts show that the cancelled state persists and is not reset by a refusal.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(failureOf(*cancelledSession, server.url("/other")), "cancelled: " + cancelled(server.url("/other")));
        EXPECT_EQ(static_cast<InternetSessionImpl*>(cancelledSession)->getSessionState(), InternetSessionImpl::CANCELLED);
    }
    // Zero requests for "/other" show that the refusal happens before any connection is made.
    EXPECT_EQ(server.requestCount("/other"), 0);
}

TEST_F(InternetSessionTest, CancelEndsADownloadWhereverItWaits) {
    // The three places a download can wait: for a response that never comes, in the middle of a
    // stalled body, and reading a body that never ends. bytesFirst is how many bytes must arrive
    // before the cancel is sent.
    server.hold("/silent");
    server.stall("/stalled", 100000, 20000);
    server.endless("/endless");
    const struct {
        const char* path;
        int bytesFirst;
    } cases[] = {{"/silent", 0}, {"/stalled", 20000}, {"/endless", 100000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(cancelWhileDownloading(c.path, c.bytesFirst), "cancelled: " + cancelled(server.url(c.path)));
    }
}

TEST_F(InternetSessionTest, CancelFromAnObserverEndsTheDownload) {
    server.endless("/endless");
    // A limit of 64 << 20 bytes, so only the cancel can end this endless body.
    auto downloading = session(64u << 20);
    struct Canceller : Observer {
        InternetSession* session;
        void onNotify(Observable*) override {
            // The cancel is called from inside the notification, on the thread that is
            // downloading.
            if (session->getBytesRead() >= 10000) session->cancel();
        }
    } canceller;
    canceller.session = downloading.get();
    downloading->addObserver(&canceller);
    EXPECT_EQ(failureOf(*downloading, server.url("/endless")), "cancelled: " + cancelled(server.url("/endless")));
    // The bound leaves room for up to 64 more 1024-byte chunks to be counted after the 10000-byte
    // threshold.
    EXPECT_LT(downloading->getBytesRead(), 10000 + 1024 * 64);
}

TEST_F(InternetSessionTest, AServerThatNeverAnswersFailsAfterTheStallTimeoutWithoutACancel) {
    server.hold("/silent");
    SessionSettings settings;
    // A one-second stall timeout; with no cancel, only this timeout can end the held request
    // within NO_HANG.
    settings.stallTimeoutSeconds = 1;
    InternetSessionFactoryImpl impatient(settings);
    auto downloading = impatient.createSession(LIMIT);
    const std::string url = server.url("/silent");
    auto worker = std::async(std::launch::async, [&] { return failureOf(*downloading, url); });
    ASSERT_EQ(worker.wait_for(NO_HANG), std::future_status::ready);
    const std::string failure = worker.get();
    // A timeout is reported as a network failure with the usual prefix, not as a cancel.
    EXPECT_EQ(failure.rfind(internetFailure(url), 0), 0u) << failure;
}

TEST_F(InternetSessionTest, TheConfiguredProxyCarriesTheRequestUnlessTheHostIsBypassed) {
    // The loopback server is the proxy: it sees the absolute address as the path,
    // with the port written out by some clients (Wine's WinINet), as a proxy takes both.
    server.serve("http://proxied.invalid/doc", "through the proxy");
    server.serve("http://proxied.invalid:80/doc", "through the proxy");
    SessionSettings settings;
    // The proxy is given as "http=host:port" pointing at the loopback server, with a bypass list
    // of "<local>;direct.invalid".
    settings.proxy = {true, "http=127.0.0.1:" + std::to_string(server.port()), "<local>;direct.invalid"};
    InternetSessionFactoryImpl proxied(settings);

    EXPECT_EQ(proxied.createSession(LIMIT)->download("http://proxied.invalid/doc"),
              Bytes({'t', 'h', 'r', 'o', 'u', 'g', 'h', ' ', 't', 'h', 'e', ' ', 'p', 'r', 'o', 'x', 'y'}));
    auto bypassed = proxied.createSession(LIMIT);
    // The bypassed host is fetched directly, so the download fails on name resolution, and the
    // proxy sees no request for it in either address form.
    const std::string failure = failureOf(*bypassed, "http://direct.invalid/doc");
    EXPECT_EQ(failure.rfind(internetFailure("http://direct.invalid/doc"), 0), 0u) << failure;
    EXPECT_EQ(server.requestCount("http://direct.invalid/doc"), 0);
    EXPECT_EQ(server.requestCount("http://direct.invalid:80/doc"), 0);
}

}  // namespace
