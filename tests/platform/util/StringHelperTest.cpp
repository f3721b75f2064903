/*
 * Table-driven checks of StringHelper's text routines: replacement counts and results, splitting
 * with or without empty pieces, non-overlapping counts, exact suffix tests, ASCII-only lowering,
 * wide-to-narrow conversion in the C locale and the current time text. Each row runs under
 * SCOPED_TRACE, so a failure names its input.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/failure/TimeText.h"
#include "platform/util/StringHelper.h"
#include "platform/util/UtilExceptions.h"

using util::StringHelper;

namespace {

TEST(StringHelper, ReplaceAllGoesLeftToRightAndSkipsInsertedText) {
    struct Case {
        const char* text;
        const char* searchFor;
        const char* replaceWith;
        const char* result;
        int count;
    };
    // The scan resumes after each inserted replacement, so "aaa" with a→aa ends as six a's after
    // three replacements. Likewise "aaaa" with aa→a gives "aa" rather than collapsing further, and
    // an empty search string replaces nothing.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa", 3},
        {"xabyab", "ab", "", "xy", 2},
        {"aaaa", "aa", "a", "aa", 2},
        {"abc", "x", "y", "abc", 0},
        {"", "a", "b", "", 0},
        {"ab", "abc", "x", "ab", 0},
        {"\"c:\\a b\"", "\"", "", "c:\\a b", 2},
        {"abc", "", "x", "abc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.searchFor + " / " + c.replaceWith);
        std::string text = c.text;
        EXPECT_EQ(StringHelper::replaceAll(text, c.searchFor, c.replaceWith), c.count);
        EXPECT_EQ(text, c.result);
    }
}

TEST(StringHelper, SplitKeepsOrSkipsEmptyPieces) {
    struct Case {
        const char* text;
        const char* separator;
        bool skipEmpty;
        std::vector<std::string> pieces;
    };
    // A trailing separator adds no empty piece, while a leading or doubled one does unless
    // skipEmpty is set. An empty text yields no pieces, and an empty separator leaves the text
    // whole.
    const Case cases[] = {
        {"a,,b,", ",", false, {"a", "", "b"}},
        {"a,,b,", ",", true, {"a", "b"}},
        {",a", ",", false, {"", "a"}},
        {",a", ",", true, {"a"}},
        {"abc", ",", false, {"abc"}},
        {"", ",", false, {}},
        {"a::b::::c", "::", false, {"a", "b", "", "c"}},
        {"abc", "", false, {"abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + c.separator);
        EXPECT_EQ(StringHelper::split(c.text, c.separator, c.skipEmpty), c.pieces);
    }
}

TEST(StringHelper, CountOccurrencesDoesNotOverlap) {
    struct Case {
        const char* text;
        const char* sub;
        int count;
    };
    // Matches are counted left to right without overlap, so "aaa" holds "aa" once, and an empty
    // pattern counts zero.
    const Case cases[] = {
        {"aaaa", "aa", 2}, {"aaa", "aa", 1}, {"abcabc", "abc", 2}, {"abc", "", 0}, {"", "a", 0}, {"ab", "abc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.sub);
        EXPECT_EQ(StringHelper::countOccurrences(c.text, c.sub), c.count);
    }
}

TEST(StringHelper, EndsWithIsExact) {
    struct Case {
        const char* text;
        const char* suffix;
        bool result;
    };
    // The comparison is case-sensitive, and an empty suffix matches every text, even an empty one.
    const Case cases[] = {
        {"file.exe", ".exe", true}, {"file.EXE", ".exe", false}, {"file.exe", "", true},
        {"", "", true},             {"exe", ".exe", false},      {"file.exe", "file.exe", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.suffix);
        EXPECT_EQ(StringHelper::endsWith(c.text, c.suffix), c.result);
    }
}

TEST(StringHelper, ToLowerChangesOnlyAToZ) {
    EXPECT_EQ(StringHelper::toLower("HKEY_Local_MACHINE\\Software 09@[`{"), "hkey_local_machine\\software 09@[`{");
    // Bytes above 127 pass unchanged, and an embedded null does not end the lowering.
    const std::string highBytes("\xC4\xD6\xDC\xC9", 4);
    EXPECT_EQ(StringHelper::toLower(highBytes), highBytes);
    const std::string withNull("A\0B", 3);
    EXPECT_EQ(StringHelper::toLower(withNull), std::string("a\0b", 3));
}

TEST(StringHelper, WideToNarrowConvertsInTheCLocale) {
    EXPECT_EQ(StringHelper::wideToNarrow(L"c:\\Program Files\\x.exe"), "c:\\Program Files\\x.exe");
    EXPECT_EQ(StringHelper::wideToNarrow(L""), "");
    try {
        // Beyond every single-byte set: Windows' C locale passes 0 to 255 through.
        StringHelper::wideToNarrow(L"5 \u20ac");
        FAIL() << "a character outside the C locale was converted";
    } catch (const util::StringHelperException& e) {
        // The C library refuses it when asked for the length (Linux) or only
        // when converting (Windows).
        EXPECT_TRUE(e.getMessage() == "Could get the length of the wide string " ||
                    e.getMessage() == "Could convert the wide string to a normal string.")
            << e.getMessage();
    }
}

TEST(StringHelper, CurrentTimeTextIsTheLocalTimeNow) {
    // Reading the clock on both sides covers a second boundary passing during the call. The text
    // must equal timeText of the local time at one of the two instants.
    const std::time_t before = std::time(nullptr);
    const std::string text = StringHelper::currentTimeText();
    const std::time_t after = std::time(nullptr);
    const std::string first = platform::timeText(*std::localtime(&before));
    const std::string last = platform::timeText(*std::localtime(&after));
    EXPECT_TRUE(text == first || text == last) << text;
    // The expected text is always 24 characters long.
    EXPECT_EQ(text.size(), 24u);
}

}  // namespace
