// tamblix.exe as a process under this system: started on a copy of the demo
// product in address mode, its page fetched with the printed secret, and its
// end when the page says goodbye or falls silent.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <regex>

#include "app/resources/Resources.h"
#include "app/window/web/WebPageResources.h"
#include "tests/app/win32/ChildProgram.h"
#include "tests/support/MissingPeer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace com::quorvex::products::tamblix;
using namespace std::chrono_literals;

// Wine starts a program in seconds; the page's silence closes the window after 6 s.
constexpr auto BOUND = 60s;

struct Page {
    httplib::Client http;
    std::string origin;
    std::string cookie;

    explicit Page(int port) : http("127.0.0.1", port), origin("http://127.0.0.1:" + std::to_string(port)) {
        http.set_read_timeout(BOUND);
    }
    httplib::Result post(const std::string& path) {
        const httplib::Params geometry = {{"sw", "1024"}, {"sh", "768"}, {"x", "10"},  {"y", "20"},
                                          {"w", "640"},   {"h", "480"},  {"min", "0"}, {"max", "0"}};
        return http.Post(path.c_str(), {{"Cookie", cookie}, {"Origin", origin}}, geometry);
    }
};

int statusOf(const httplib::Result& result) { return result ? result->status : -1; }

TEST(WindowProgram, ServesItsPageAtThePrintedAddressAndEndsWhenThePageGoes) {
    const fs::path demo = TAMBLIX_LINUX_DEMO_DIR;
    if (!fs::exists(demo / "system" / "definitions.xml.tam"))
        TAMBLIX_SKIP_WITHOUT_PEER("no demo product at " << demo.string()
                                                        << ": the Linux build beside this one lays it out "
                                                           "(cmake --build build/tests --target tamblix_demo)");

    struct Case {
        const char* name;
        bool bye;  // else the page falls silent
    };
    for (const Case& c : {Case{"the page says bye", true}, Case{"the page falls silent", false}}) {
        SCOPED_TRACE(c.name);
        const testing_support::TempDir product;
        fs::copy(demo / "system", product.path() / "system", fs::copy_options::recursive);
        fs::copy_file(TAMBLIX_WINDOW_PROGRAM, product.path() / "tamblix.exe");
        ASSERT_TRUE(SetEnvironmentVariableA("TAMBLIX_WINDOW", "address"));
        testing_support::ChildProgram program("\"" + (product.path() / "tamblix.exe").string() + "\"");

        const std::string line = program.firstLine(BOUND);
        std::smatch parts;
        ASSERT_TRUE(
            std::regex_match(line, parts, std::regex("Window: (http://127\\.0\\.0\\.1:([0-9]+))(/\\?[0-9a-f]{64})")))
            << program.output();
        Page page(std::stoi(parts[2]));
        EXPECT_EQ(page.origin, parts[1]);

        const auto redeemed = page.http.Get(parts[3].str().c_str());
        ASSERT_EQ(statusOf(redeemed), 303);
        page.cookie = redeemed->get_header_value("Set-Cookie");
        page.cookie.resize(page.cookie.find(';'));
        const auto document = page.http.Get("/", {{"Cookie", page.cookie}});
        ASSERT_EQ(statusOf(document), 200);
        EXPECT_EQ(document->body, window::pageDocument(skeletonDocument()));
        EXPECT_EQ(statusOf(page.http.Get(parts[3].str().c_str())), 403);  // the secret serves once

        ASSERT_EQ(statusOf(page.post("/hello")), 204);
        if (c.bye) {
            ASSERT_EQ(statusOf(page.post("/bye")), 204);
        }
        const auto lastSeen = std::chrono::steady_clock::now();
        const auto code = program.waitExit(BOUND);
        ASSERT_TRUE(code.has_value()) << "still running; output: " << program.output();
        EXPECT_EQ(*code, 0u) << program.output();
        // A goodbye ends the window before silence would; silence only after a while.
        const auto waited = std::chrono::steady_clock::now() - lastSeen;
        if (c.bye) {
            EXPECT_LT(waited, 6s);
        } else {
            EXPECT_GE(waited, 5s);
        }
        // The one line, in the console's text mode.
        EXPECT_EQ(program.output(), line + "\r\n");
    }
}

}  // namespace
