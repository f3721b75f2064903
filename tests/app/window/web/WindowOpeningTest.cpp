/*
 * Checks chooseWindowOpening on a table. An unset or empty variable leaves the choice to the
 * display and the browser path, and APP needs both; "address" or "app" decide alone. The browser
 * is returned only for APP. Then "app" with no browser, and the value "App", must each throw a
 * WindowHostException whose message starts with "TAMBLIX_WINDOW ".
 */
#include <gtest/gtest.h>

#include "app/window/web/WindowHostException.h"
#include "app/window/web/WindowOpening.h"

namespace {

using namespace com::quorvex::products::tamblix::window;

TEST(WindowOpening, TheVariableDecidesElseADisplayAndABrowser) {
    struct Case {
        std::optional<std::string> variable;
        bool display;
        std::string browser;
        WindowMode mode;
    };
    const Case cases[] = {
        {std::nullopt, true, "/usr/bin/chromium", WindowMode::APP},
        {std::nullopt, false, "/usr/bin/chromium", WindowMode::ADDRESS},
        {std::nullopt, true, "", WindowMode::ADDRESS},
        {"", true, "/usr/bin/chromium", WindowMode::APP},
        {"address", true, "/usr/bin/chromium", WindowMode::ADDRESS},
        {"app", false, "/opt/bin/chromium", WindowMode::APP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable.value_or("(unset)") + (c.display ? " display " : " ") + c.browser);
        const WindowOpening opening = chooseWindowOpening(c.variable, c.display, c.browser);
        EXPECT_EQ(opening.mode, c.mode);
        EXPECT_EQ(opening.browser, c.mode == WindowMode::APP ? c.browser : "");
    }
    // The second pair shows the value is matched with its case: "App" fails even with a browser at
    // hand.
    for (const auto& [variable, browser] : {std::pair<std::string, std::string>{"app", ""}, {"App", "chromium"}}) {
        SCOPED_TRACE(variable);
        try {
            chooseWindowOpening(variable, true, browser);
            ADD_FAILURE() << "no failure";
        } catch (const WindowHostException& e) {
            EXPECT_EQ(e.getMessage().rfind("TAMBLIX_WINDOW ", 0), 0u) << e.getMessage();
        }
    }
}

}  // namespace
