/*
 * Tests the message notifier, the standard-error display and start-up's last-resort texts against
 * exact expected outputs. RecordingDisplay stores each show call as a Shown value. One vector
 * comparison then checks caption, text, style and owner of every message, in call order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/MessageNotifier.h"
#include "app/StandardErrorDisplay.h"
#include "app/Startup.h"
#include "engine/FrameworkInfo.h"

namespace {

using namespace com::quorvex::products::tamblix;

struct Shown {
    std::string caption;
    std::string text;
    unsigned style;
    void* owner;
    bool operator==(const Shown&) const = default;
};

struct RecordingDisplay : MessageDisplay {
    std::vector<Shown> shown;
    void show(const std::string& caption, const std::string& text, unsigned style, void* owner) override {
        shown.push_back({caption, text, style, owner});
    }
};

TEST(MessageNotifier, CaptionsCarryTheProductNameAndTheKind) {
    RecordingDisplay display;
    MessageNotifier notifier(display);
    int window = 0;
    // Shown before setProductName, so the caption uses the placeholder product text; later calls
    // use the set name followed by the kind.
    notifier.showError("e");
    notifier.setProductName("Demo Cleaner");
    notifier.showError("e", &window);
    notifier.showSuccess("s");
    notifier.showInformation("i", &window);
    // Errors use one style value, while success and information share another. The owner pointer
    // passes through as given, and is null when the call omits it.
    const std::vector<Shown> expected = {
        {"Tamblix Derivate Application - Product name not set yet Error", "e", 0x10010, nullptr},
        {"Demo Cleaner Error", "e", 0x10010, &window},
        {"Demo Cleaner Success", "s", 0x10040, nullptr},
        {"Demo Cleaner Information", "i", 0x10040, &window},
    };
    EXPECT_EQ(display.shown, expected);
}

TEST(StandardErrorDisplay, WritesCaptionLineFeedAndTextEndedByOneLineFeed) {
    struct Case {
        std::string text;
        std::string written;
    };
    // A text already ending in a line feed gets no second one. Empty text still gets its line
    // feed, and inner line feeds are kept as they are.
    const Case cases[] = {
        {"An exception occured: x", "Caption\nAn exception occured: x\n"},
        {"ends with its own\n", "Caption\nends with its own\n"},
        {"", "Caption\n\n"},
        {"two\nlines", "Caption\ntwo\nlines\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ostringstream out;
        StandardErrorDisplay(out).show("Caption", c.text, MESSAGE_STYLE_ERROR, nullptr);
        EXPECT_EQ(out.str(), c.written);
    }
}

TEST(StartupTexts, TheThreeLastResortTexts) {
    EXPECT_EQ(xmlFailureText("m"), "An exception occured when reading or parsing the XML file: m");
    EXPECT_EQ(failureText("m"), "An exception occured: m");
    // The unexpected-failure text embeds the support contact and the framework version, and the
    // two checks below fix both values on their own.
    EXPECT_EQ(unexpectedFailureText(), "An unexpected exception occured. Please contact support@tamblix.example and "
                                       "include this message.\nTamblix Framework  v0.048a\n");
    EXPECT_EQ(frameworkVersion(), "0.048a");
    EXPECT_EQ(supportContact(), "support@tamblix.example");
}

}  // namespace
