/*
 * Runs the web window host end to end over loopback HTTP. A StandInWindow plays the window's logic
 * on its own thread inside doModal, while a PageClient on the test thread plays the page: it
 * redeems the one-time secret for a cookie, posts input and long-polls for pushed operations. The
 * fixture builds the host over an in-memory file system, with an opener that records the first
 * address and opens nothing. The tests check which requests are refused, that input reaches the
 * window on its thread with its fields, that pushes answer a waiting poll, that a reload gets the
 * whole state, and that the page leaving or Escape ends the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/resources/Resources.h"
#include "app/window/web/WebPageResources.h"
#include "app/window/web/WebWindowHost.h"
#include "platform/file/memory/MemoryFileSystem.h"

// After the portable headers: on Windows it brings in the Win32 headers, whose
// macros would rewrite the portable constants of the file layer.
#include <httplib.h>

namespace {

using namespace com::quorvex::products::tamblix;
using namespace com::quorvex::products::tamblix::window;
using namespace std::chrono_literals;

// Long enough for a sanitizer build, short enough for a failing test.
constexpr auto BOUND = 10s;

// The window's logic as a test sees it: every call recorded with the thread it
// came on; a hook per call where the test acts as the window would.
class StandInWindow : public WindowEvents {
public:
    // Keeps the host so that onCancel can end the modal run.
    explicit StandInWindow(WebWindowHost& host) : _host(host) {}

    // Each hook runs on the window thread inside its matching call.
    std::function<void()> onInit, onComplete, onRefresh, onAbout;
    std::function<void(const ElementClick&)> onClicked;

    // These two record once their hook has run, so that a test waiting for
    // them sees what the hook pushed.
    bool onInitDialog() override {
        if (onInit) onInit();
        record("init");
        return true;
    }
    void onDocumentComplete() override {
        if (onComplete) onComplete();
        record("complete");
    }
    int onUpdate() override {
        // onUpdate, onClick and onSysCommand record before running their hook, so a test sees the
        // call as soon as it starts, even while the hook blocks.
        record("update");
        if (onRefresh) onRefresh();
        return 1;
    }
    ClickResult onClick(const ElementClick& click) override {
        record("click " + click.id);
        if (onClicked) onClicked(click);
        return ClickResult::CONTINUE;
    }
    std::vector<EventBinding> eventBindings() const override {
        // Sent to the page in the bindings op: SCAN is matched by id with cancel true, and
        // FIXCHECKBOX by class with cancel false.
        return {{"SCAN", false, ClickResult::CANCEL}, {"FIXCHECKBOX", true, ClickResult::CONTINUE}};
    }
    void onOK() override { record("ok"); }
    void onCancel() override {
        record("cancel");
        // Ending the dialog here is what lets doModal return when the host, not a key, cancels.
        _host.endDialog();
    }
    // 0x74 and 0xA8 are 116 and 168, the numbers the page receives in swallowedKeys.
    bool isSwallowedKey(unsigned key) const override { return key == 0x74 || key == 0xA8; }
    void onSysCommand(unsigned id) override {
        record("syscommand " + std::to_string(id));
        if (onAbout) onAbout();
    }

    // Waits until the calls include call; false after BOUND.
    bool waitFor(const std::string& call) {
        std::unique_lock<std::mutex> guard(_lock);
        // wait_for with a predicate returns the predicate's last value, so false means the call
        // had not come when BOUND ran out.
        return _changed.wait_for(guard, BOUND,
                                 [&] { return std::find(_calls.begin(), _calls.end(), call) != _calls.end(); });
    }
    std::vector<std::string> calls() {
        // Returns a copy taken under the lock, because the window thread may still be appending.
        const std::lock_guard<std::mutex> guard(_lock);
        return _calls;
    }
    std::vector<std::thread::id> threads() {
        const std::lock_guard<std::mutex> guard(_lock);
        return _threads;
    }

private:
    void record(const std::string& call) {
        const std::lock_guard<std::mutex> guard(_lock);
        // The call and its thread are pushed under one lock, so calls()[i] and threads()[i]
        // describe the same call.
        _calls.push_back(call);
        _threads.push_back(std::this_thread::get_id());
        _changed.notify_all();
    }

    WebWindowHost& _host;
    std::mutex _lock;
    std::condition_variable _changed;
    std::vector<std::string> _calls;
    std::vector<std::thread::id> _threads;
};

// The page as a client on loopback: its cookie once the secret is redeemed.
struct PageClient {
    httplib::Client http;
    std::string origin;
    std::string cookie;

    explicit PageClient(const std::string& firstAddress)
        : http("127.0.0.1", std::stoi(firstAddress.substr(17, firstAddress.find('/', 17) - 17))),
          origin(firstAddress.substr(0, firstAddress.find('/', 17))) {
        // A poll the host holds, or never answers, therefore returns within BOUND.
        http.set_read_timeout(BOUND);
    }

    httplib::Headers headers() const { return {{"Cookie", cookie}}; }

    // Redeems the secret of the first address; the cookie it sets is kept.
    httplib::Result redeem(const std::string& firstAddress) {
        // The path is whatever follows the origin, "/?<secret>", sent without the cookie header;
        // only the name=value part before the first ';' of Set-Cookie is kept.
        auto result = http.Get(firstAddress.substr(origin.size()).c_str());
        if (result && result->has_header("Set-Cookie")) {
            const std::string setCookie = result->get_header_value("Set-Cookie");
            cookie = setCookie.substr(0, setCookie.find(';'));
        }
        return result;
    }
    httplib::Result get(const std::string& path) { return http.Get(path.c_str(), headers()); }
    httplib::Result post(const std::string& path, const httplib::Params& fields) {
        httplib::Headers all = headers();
        // Posts without an Origin header are refused, so every post carries the page's own origin.
        all.emplace("Origin", origin);
        return http.Post(path.c_str(), all, fields);
    }
    std::string poll(std::uint64_t after) {
        auto result = get("/poll?after=" + std::to_string(after));
        // A failed or non-200 poll gives the empty string, which ends the polling loops below.
        return result && result->status == 200 ? result->body : "";
    }
    httplib::Params geometry() const {
        // Sent with /hello: a 1024 by 768 screen and a window at x 10, y 20 sized 400 by 300, with
        // min and max 0.
        return {{"sw", "1024"}, {"sh", "768"}, {"x", "10"},  {"y", "20"},
                {"w", "400"},   {"h", "300"},  {"min", "0"}, {"max", "0"}};
    }
};

// -1 marks a request that got no response at all, since no HTTP status uses that value.
int statusOf(const httplib::Result& result) { return result ? result->status : -1; }

std::uint64_t seqOf(const std::string& answer) {
    const auto at = answer.find("\"seq\":");
    // The 6 is the length of "seq": including its quotes and colon; stoull reads the digits and
    // stops at the next comma or brace. An answer with no seq gives 0, the same as a fresh page's
    // poll.
    return at == std::string::npos ? 0 : std::stoull(answer.substr(at + 6));
}

bool allOf(const std::string& text, const char* letters) {
    // Empty text fails, so an address with an empty port or secret does not pass.
    return !text.empty() && text.find_first_not_of(letters) == std::string::npos;
}

// A host with a stand-in window running modally on a window thread of its own;
// the test thread is the page.
class WebWindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.addFile(".\\system\\banner.gif", "GIF89a banner");
        // Built with an explicit length of 8 so the leading zero bytes are kept; secret.txt is
        // given no address by any test and must never be served.
        files.addFile(".\\system\\icon.ico", std::string("\0\0\1\0icon", 8));
        files.addFile(".\\system\\secret.txt", "not for the page");
    }
    void TearDown() override {
        // Destroying a joinable std::thread terminates the program, so when a test stops before
        // endRun this sends Escape with whatever cookie the client holds and then joins.
        if (windowThread.joinable()) {
            // A test that failed early still ends the run.
            PageClient page(address);
            page.cookie = client ? client->cookie : "";
            page.post("/key", {{"n", "27"}});
            windowThread.join();
        }
    }

    // The four timings are passed to the host unchanged; tests that need the host to give up
    // sooner or hold polls longer pass their own values.
    void makeHost(HostTimings timings = {200ms, 60s, 60s, 100ms}) {
        host = std::make_unique<WebWindowHost>(
            files,
            [this](const std::string& first) -> std::unique_ptr<OpenedWindow> {
                // Records the address the host asks to open and returns no OpenedWindow.
                opened = first;
                return nullptr;
            },
            timings);
        // The window needs the host for endDialog, so the host is made first, and the client then
        // parses the host's first address.
        window = std::make_unique<StandInWindow>(*host);
        address = host->firstAddress();
        client = std::make_unique<PageClient>(address);
    }
    void run() {
        windowThread = std::thread([this] {
            // Recorded on the window thread itself, so tests can compare each recorded call's
            // thread with it.
            windowId = std::this_thread::get_id();
            // Blocks until the window ends the dialog; tests read modalResult only after the join.
            modalResult = host->doModal(*window);
            ended = true;
        });
    }
    // The page redeems its secret and says it has loaded.
    void connect() {
        // 303 means the secret was accepted and the cookie kept; 204 on /hello is followed by
        // onDocumentComplete, which the wait confirms.
        ASSERT_EQ(statusOf(client->redeem(address)), 303);
        ASSERT_EQ(statusOf(client->post("/hello", client->geometry())), 204);
        ASSERT_TRUE(window->waitFor("complete"));
    }
    void endRun() {
        // n 27 is the Escape key; the join waits for the window thread to leave doModal.
        ASSERT_EQ(statusOf(client->post("/key", {{"n", "27"}})), 204);
        windowThread.join();
    }

    platform::file::memory::MemoryFileSystem files;
    std::unique_ptr<WebWindowHost> host;
    std::unique_ptr<StandInWindow> window;
    std::unique_ptr<PageClient> client;
    std::string address, opened;
    std::thread windowThread;
    std::thread::id windowId;
    int modalResult = -1;
    std::atomic<bool> ended{false};
};

}  // namespace

TEST_F(WebWindowHostTest, ThePageIsServedOnlyAfterTheOneTimeSecret) {
    makeHost();
    // http://127.0.0.1:<port>/?<64 hexadecimal digits>
    const auto query = address.find("/?");
    ASSERT_NE(query, std::string::npos);
    EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u);
    // The port must be all digits, and what follows "/?" must be exactly 64 lowercase hexadecimal
    // digits (size minus query minus 2 counts the characters after "/?").
    EXPECT_TRUE(allOf(address.substr(17, query - 17), "0123456789")) << address;
    EXPECT_EQ(address.size() - query - 2, 64u);
    EXPECT_TRUE(allOf(address.substr(query + 2), "0123456789abcdef")) << address;
    run();
    PageClient page(address);
    // Without the cookie, the page and the script are both refused, as is a secret of the right
    // length but the wrong value.
    EXPECT_EQ(statusOf(page.get("/")), 403);
    EXPECT_EQ(statusOf(page.get("/window.js")), 403);
    EXPECT_EQ(statusOf(page.get("/?" + std::string(64, '0'))), 403);

    const auto redeemed = page.redeem(address);
    ASSERT_EQ(statusOf(redeemed), 303);
    // The accepted secret is answered with a redirect to "/" and a cookie named after the port,
    // marked HttpOnly and SameSite=Strict.
    EXPECT_EQ(redeemed->get_header_value("Location"), "/");
    const std::string setCookie = redeemed->get_header_value("Set-Cookie");
    EXPECT_EQ(setCookie.rfind("tamblix-window-" + address.substr(17, address.find('/', 17) - 17) + "=", 0), 0u);
    EXPECT_NE(setCookie.find("; HttpOnly"), std::string::npos);
    EXPECT_NE(setCookie.find("; SameSite=Strict"), std::string::npos);

    const auto document = page.get("/");
    ASSERT_EQ(statusOf(document), 200);
    // The document served is pageDocument applied to the skeleton, and the lines below show that
    // it differs from the skeleton only by the script line.
    EXPECT_EQ(document->body, pageDocument(skeletonDocument()));
    // The skeleton's own bytes with the script's line before the head's end.
    const std::string line = "\t\t<script src=\"/window.js\" defer=\"defer\"></script>\r\n";
    std::string withoutScript = document->body;
    withoutScript.erase(withoutScript.find(line), line.size());
    EXPECT_EQ(withoutScript, skeletonDocument());
    EXPECT_LT(document->body.find(line), document->body.find("</head>"));
    const auto script = page.get("/window.js");
    ASSERT_EQ(statusOf(script), 200);
    EXPECT_EQ(script->body, windowScript());

    // The secret serves once, even to the page that holds the cookie.
    EXPECT_EQ(statusOf(page.redeem(address)), 403);
    EXPECT_EQ(statusOf(page.get("/")), 200);
    // client never redeemed, and the secret cannot be redeemed again, so client takes the page's
    // cookie for endRun's Escape to pass the cookie check.
    client->cookie = page.cookie;
    endRun();
    // The opener was handed exactly the first address.
    EXPECT_EQ(opened, address);
}

TEST_F(WebWindowHostTest, RefusedRequestsGet403AndReachNoHandler) {
    makeHost();
    run();
    ASSERT_EQ(statusOf(client->redeem(address)), 303);
    // The port and cookie name are used to build Host headers and a cookie with the right name but
    // a wrong value.
    const std::string port = address.substr(17, address.find('/', 17) - 17);
    const std::string cookieName = client->cookie.substr(0, client->cookie.find('='));
    struct Case {
        const char* what;
        std::string method, path;
        httplib::Headers headers;
    };
    // Each case breaks one rule and keeps the rest right; for example, "a wrong cookie" uses the
    // real name and origin with the value 0123.
    const std::vector<Case> cases = {
        {"another origin", "POST", "/key", {{"Cookie", client->cookie}, {"Origin", "http://evil.example"}}},
        {"another port", "POST", "/key", {{"Cookie", client->cookie}, {"Origin", "http://127.0.0.1:1"}}},
        {"no origin on a post", "POST", "/hello", {{"Cookie", client->cookie}}},
        {"no cookie", "POST", "/hello", {{"Origin", client->origin}}},
        {"a wrong cookie", "POST", "/click", {{"Cookie", cookieName + "=0123"}, {"Origin", client->origin}}},
        {"a rebinding host name",
         "POST",
         "/hello",
         {{"Cookie", client->cookie}, {"Origin", client->origin}, {"Host", "evil.example:" + port}}},
        {"localhost", "GET", "/poll?after=0", {{"Cookie", client->cookie}, {"Host", "localhost:" + port}}},
        {"another origin reading", "GET", "/poll?after=0", {{"Cookie", client->cookie}, {"Origin", "null"}}},
        {"a reused secret", "GET", address.substr(client->origin.size()), {{"Cookie", client->cookie}}},
    };
    // Every refused request carries Escape and a SCAN click, so a request that reached a handler
    // would show up as a click or a close; the calls list below shows neither.
    const httplib::Params escape = {{"n", "27"}, {"id", "SCAN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = c.method == "GET" ? client->http.Get(c.path.c_str(), c.headers)
                                              : client->http.Post(c.path.c_str(), c.headers, escape);
        EXPECT_EQ(statusOf(result), 403);
        if (result) {
            // A refused request never hands out a cookie.
            EXPECT_EQ(result->get_header_value("Set-Cookie"), "");
        }
    }
    // Only what comes after reaches the window, in order.
    ASSERT_EQ(statusOf(client->post("/hello", client->geometry())), 204);
    ASSERT_EQ(statusOf(client->post("/click", {{"id", "SCAN"}})), 204);
    ASSERT_TRUE(window->waitFor("click SCAN"));
    // Nothing from the refused requests appears between the load and the accepted click.
    EXPECT_EQ(window->calls(), (std::vector<std::string>{"init", "complete", "click SCAN"}));
    endRun();
}

TEST_F(WebWindowHostTest, PageInputArrivesOnTheWindowThreadWithItsFields) {
    makeHost();
    std::vector<ElementClick> clicks;
    std::vector<std::vector<int>> selectAll;
    ScreenSize screen;
    WindowRect rect;
    // These values are the ones PageClient::geometry posted with /hello; they are read back during
    // onInitDialog.
    window->onInit = [&] {
        screen = host->getScreenSize();
        rect = host->getWindowRect();
    };
    window->onClicked = [&](const ElementClick& click) {
        clicks.push_back(click);
        selectAll.push_back({host->getCheckBox("SELECT_ALL_REGISTRY_CHECK"),
                             host->getCheckBox("SELECT_ALL_HOSTS_CHECK"), host->getCheckBox("SELECT_ALL_FILES_CHECK")});
    };
    run();
    connect();
    EXPECT_EQ(screen.width, 1024);
    EXPECT_EQ(screen.height, 768);
    EXPECT_EQ(rect.left, 10);
    // bottom is y plus height: 20 + 300 = 320.
    EXPECT_EQ(rect.bottom, 320);

    // The sa. fields carry the select-all states along with the click, and getCheckBox inside the
    // handler answers from them: the registry box reads 1, while the files box sent as 0 and the
    // hosts box that was left out both read 0.
    ASSERT_EQ(statusOf(client->post("/click", {{"id", "R_7"},
                                               {"class", "FIXCHECKBOX"},
                                               {"checked", "1"},
                                               {"sa.SELECT_ALL_REGISTRY_CHECK", "1"},
                                               {"sa.SELECT_ALL_FILES_CHECK", "0"}})),
              204);
    // The select-all boxes are gone from this page: they read 0.
    ASSERT_EQ(statusOf(client->post("/click", {{"id", "SCAN_EMPH"}, {"class", ""}, {"checked", "0"}})), 204);
    // Key 13 reaches the window as onOK, which shows as "ok" in the calls below.
    ASSERT_EQ(statusOf(client->post("/key", {{"n", "13"}})), 204);
    ASSERT_EQ(statusOf(client->post("/syscommand", {{"n", "16"}})), 204);
    // The window thread handles input in order, so once the syscommand is recorded, both click
    // hooks have already filled clicks and selectAll.
    ASSERT_TRUE(window->waitFor("syscommand 16"));
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].id, "R_7");
    EXPECT_EQ(clicks[0].className, "FIXCHECKBOX");
    EXPECT_TRUE(clicks[0].checked);
    EXPECT_EQ(selectAll[0], (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(clicks[1].id, "SCAN_EMPH");
    EXPECT_FALSE(clicks[1].checked);
    EXPECT_EQ(selectAll[1], (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(window->calls(),
              (std::vector<std::string>{"init", "complete", "click R_7", "click SCAN_EMPH", "ok", "syscommand 16"}));
    endRun();
    // Every recorded call ran on the thread running doModal.
    for (const auto& thread : window->threads()) EXPECT_EQ(thread, windowId);
}

TEST_F(WebWindowHostTest, PushesReachAWaitingPollAndANewPageStartsFromTheWholeState) {
    // The timings here are 5s, and the push below must arrive in under 4s, well before those run
    // out.
    makeHost({5s, 60s, 60s, 5s});
    // Both hooks run before the first poll, so their effects are part of the whole state that
    // poll(0) receives.
    window->onInit = [&] {
        host->setWindowText("Demo Cleaner");
        EXPECT_TRUE(host->setIcons(".\\system\\icon.ico"));
        // missing.ico is not in the file system, so setIcons returns false, and the first answer
        // shows icon version 1, from the one file that loaded.
        EXPECT_FALSE(host->setIcons(".\\system\\missing.ico"));
    };
    window->onComplete = [&] {
        ASSERT_TRUE(host->hasStyleElement());
        host->putStyleSheetText("body { color: red }");
    };
    int renders = 0;
    WindowRect moved;
    window->onRefresh = [&] {
        ++renders;
        host->setBodyHtml("<p>render " + std::to_string(renders) + "</p>");
        // Set after the body, and the reload below expects this check to come back with that body.
        host->setCheckBox("SELECT_ALL_HOSTS_CHECK", 1);
        host->moveWindow({5, 6, 405, 306});
        // Reads the frame back after the move: right is 5 + 400 = 405, which is checked at the
        // end.
        moved = host->getWindowRect();
    };
    run();
    connect();
    // A poll after 0 acts as a fresh page: reset is true and the whole state comes back, including
    // bindings, swallowed keys 116 and 168, title, style and icon.
    const std::string first = client->poll(0);
    EXPECT_NE(first.find("\"reset\":true"), std::string::npos);
    EXPECT_NE(first.find("{\"op\":\"bindings\",\"bindings\":[{\"name\":\"SCAN\",\"isClass\":false,\"cancel\":true},"
                         "{\"name\":\"FIXCHECKBOX\",\"isClass\":true,\"cancel\":false}],\"swallowedKeys\":[116,168]}"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("{\"op\":\"title\",\"text\":\"Demo Cleaner\"}"), std::string::npos);
    EXPECT_NE(first.find("{\"op\":\"style\",\"css\":\"body { color: red }\"}"), std::string::npos);
    EXPECT_NE(first.find("{\"op\":\"icon\",\"version\":1}"), std::string::npos);
    const auto icon = client->get("/favicon.ico");
    ASSERT_EQ(statusOf(icon), 200);
    EXPECT_EQ(icon->body, std::string("\0\0\1\0icon", 8));

    // A poll waits; the refresh posted from another thread renders, and the
    // push answers the poll well before the poll's hold.
    const auto started = std::chrono::steady_clock::now();
    std::string answer;
    // Polls after the first answer's seq, so the request waits until something new is pushed.
    std::thread poller([&] { answer = client->poll(seqOf(first)); });
    std::this_thread::sleep_for(100ms);
    // Posted from a third thread, neither the poller nor the window thread.
    std::thread([&] { host->postRefresh(); }).join();
    poller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    EXPECT_NE(answer.find("\"reset\":false"), std::string::npos) << answer;
    EXPECT_NE(answer.find("{\"op\":\"body\",\"html\":\"<p>render 1</p>\"}"), std::string::npos) << answer;
    std::string rest = answer;
    // The ops of one render may come in several answers, so polling continues from each answer's
    // seq until a move appears, and stops if a poll comes back empty.
    while (rest.find("\"op\":\"move\"") == std::string::npos && !answer.empty())
        rest += answer = client->poll(seqOf(answer));
    EXPECT_NE(rest.find("{\"op\":\"check\",\"id\":\"SELECT_ALL_HOSTS_CHECK\",\"checked\":1}"), std::string::npos);
    EXPECT_NE(rest.find("{\"op\":\"move\",\"left\":5,\"top\":6,\"width\":400,\"height\":300}"), std::string::npos);

    // A reloaded page gets the whole state again, the last body and its checks.
    const std::string reloaded = client->poll(0);
    EXPECT_NE(reloaded.find("\"reset\":true"), std::string::npos);
    EXPECT_NE(reloaded.find("<p>render 1</p>"), std::string::npos);
    EXPECT_NE(reloaded.find("\"id\":\"SELECT_ALL_HOSTS_CHECK\",\"checked\":1"), std::string::npos);
    // The replayed state holds the last body and its checks but not the move.
    EXPECT_EQ(reloaded.find("\"op\":\"move\""), std::string::npos);

    // Escape closes the window: the page's poll is told before the run ends.
    PageClient waiting(address);
    // A second client with the same cookie holds the page's pending poll while the test client
    // sends Escape.
    waiting.cookie = client->cookie;
    std::string closing;
    // Polls past the reload's seq, so this request can only be answered by what comes next, the
    // close.
    std::thread closer([&] { closing = waiting.poll(seqOf(reloaded)); });
    std::this_thread::sleep_for(100ms);
    endRun();
    closer.join();
    EXPECT_NE(closing.find("{\"op\":\"close\"}"), std::string::npos) << closing;
    EXPECT_EQ(moved.right, 405);
    // doModal returned 0 after Escape.
    EXPECT_EQ(modalResult, 0);
}

TEST_F(WebWindowHostTest, RefreshesPostedWhileAHandlerRunsNeverWait) {
    makeHost();
    std::mutex gate;
    // The test holds the gate, so the click hook blocks on the window thread until closed releases
    // it, at the latest when the test body returns.
    std::unique_lock<std::mutex> closed(gate);
    window->onClicked = [&](const ElementClick&) { const std::lock_guard<std::mutex> pass(gate); };
    run();
    connect();
    ASSERT_EQ(statusOf(client->post("/click", {{"id", "SCAN"}})), 204);
    // The click is recorded before its hook runs, so this returns while the hook is still waiting.
    ASSERT_TRUE(window->waitFor("click SCAN"));
    // The window thread is inside the click handler.
    const auto started = std::chrono::steady_clock::now();
    // A hundred posts from the test thread must not wait on the busy window thread.
    for (int i = 0; i < 100; ++i) host->postRefresh();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    // No update has run while the handler is blocked.
    EXPECT_EQ(window->calls().back(), "click SCAN");
    closed.unlock();
    // With the gate released, the handler returns and the queued refreshes run at least one
    // update.
    ASSERT_TRUE(window->waitFor("update"));
    endRun();
}

TEST_F(WebWindowHostTest, ThePageGoneIsTheCloseAction) {
    struct Case {
        const char* what;
        std::vector<std::string> posts;
        std::vector<std::string> calls;
    };
    // In the first two cases the host itself calls onCancel; in the third, /hello after /bye
    // brings a second complete, and the Escape key then ends the run through onCancel.
    const std::vector<Case> cases = {
        {"no request for a while", {}, {"init", "complete", "cancel"}},
        {"the page said it is going", {"/bye"}, {"init", "complete", "cancel"}},
        {"a reload loads again", {"/bye", "/hello", "/key"}, {"init", "complete", "complete", "cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh host with short timings, so the unattended cases end quickly; the
        // previous case's thread has already been joined before run reassigns windowThread.
        makeHost({100ms, 600ms, 300ms, 100ms});
        run();
        connect();
        for (const auto& path : c.posts)
            EXPECT_EQ(statusOf(client->post(path, path == "/key" ? httplib::Params{{"n", "27"}} : client->geometry())),
                      204);
        // There is no endRun: the run has to end on its own through onCancel and endDialog.
        windowThread.join();
        EXPECT_EQ(window->calls(), c.calls);
        // The closing call also came on the window thread.
        EXPECT_EQ(window->threads().back(), windowId);
    }
}

TEST_F(WebWindowHostTest, OnlyTheRegisteredFilesAreServed) {
    makeHost();
    const std::string banner = host->fileAddress(".\\system\\banner.gif");
    // Asking again for the same path returns the same address.
    EXPECT_EQ(host->fileAddress(".\\system\\banner.gif"), banner);
    // newwindow.gif is not in the file system but still gets an address, and fetching that address
    // must give 404.
    const std::string missing = host->fileAddress(".\\system\\newwindow.gif");
    EXPECT_EQ(banner.rfind("/file/", 0), 0u);
    run();
    connect();
    const auto served = client->get(banner);
    ASSERT_EQ(statusOf(served), 200);
    EXPECT_EQ(served->body, "GIF89a banner");
    // The content type follows the .gif name.
    EXPECT_EQ(served->get_header_value("Content-Type"), "image/gif");
    // The missing file, a made-up /file/ path, secret.txt placed beside the banner's address, a
    // bare path and a parent step with an encoded backslash must all give 404, and none may leak
    // secret.txt's text.
    for (const std::string& path :
         {missing, std::string("/file/3/secret.txt"), banner.substr(0, banner.rfind('/') + 1) + "secret.txt",
          std::string("/system/secret.txt"), std::string("/file/1/..%5Csecret.txt")}) {
        SCOPED_TRACE(path);
        const auto result = client->get(path);
        EXPECT_EQ(statusOf(result), 404);
        if (result) {
            EXPECT_EQ(result->body.find("not for the page"), std::string::npos);
        }
    }
    endRun();
}

TEST_F(WebWindowHostTest, TheAboutBoxRunsModallyInThePage) {
    makeHost();
    bool returned = false;
    // returned is set once showAboutBox comes back, and the test checks it only after answering
    // the dialog.
    window->onAbout = [&] {
        host->showAboutBox();
        returned = true;
    };
    run();
    connect();
    // The seq of the whole state, so later polls bring only the dialog and whatever follows it.
    const std::uint64_t seq = seqOf(client->poll(0));
    ASSERT_EQ(statusOf(client->post("/syscommand", {{"n", "16"}})), 204);
    std::string shown;
    // Keeps polling from each answer's seq until one answer carries a dialog op.
    for (auto answer = client->poll(seq); shown.empty(); answer = client->poll(seqOf(answer)))
        if (answer.find("\"op\":\"dialog\"") != std::string::npos) shown = answer;
    EXPECT_NE(shown.find("\"kind\":\"about\",\"caption\":\"About sarvane\",\"text\":\"sarvane Version 1.0\\n"),
              std::string::npos)
        << shown;
    // While the box is open, a click is not the window's and a refresh still runs.
    ASSERT_EQ(statusOf(client->post("/click", {{"id", "SCAN"}})), 204);
    // The refresh still runs on the window thread while the about box is open.
    host->postRefresh();
    ASSERT_TRUE(window->waitFor("update"));
    // Answering the dialog lets showAboutBox return, and clicks reach the window again.
    ASSERT_EQ(statusOf(client->post("/dialog", {{"n", "1"}})), 204);
    ASSERT_EQ(statusOf(client->post("/click", {{"id", "R_1"}, {"class", "FIXCHECKBOX"}})), 204);
    ASSERT_TRUE(window->waitFor("click R_1"));
    EXPECT_TRUE(returned);
    // The SCAN click sent while the box was open never reached the window.
    EXPECT_EQ(window->calls(), (std::vector<std::string>{"init", "complete", "syscommand 16", "update", "click R_1"}));
    endRun();
}
