/*
 * Checks SafeFormat, which formats its arguments with a printf-style format only when every
 * conversion fits the value passed for it. Otherwise it returns the format text unchanged and
 * writes one log line. The first test covers conversions that fit: unused extra arguments, a
 * literal percent, widths, length modifiers, std::string and a null format. The second runs many
 * formats that do not fit against the same four integers, with one row that does fit as a control.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/util/SafeFormat.h"
#include "test_support.h"

TEST(SafeFormat, FormatsWhenConversionsFitTheArguments) {
    EXPECT_EQ("7 days ago 01:02:03", SafeFormat("%d days ago %02d:%02d:%02d", 7, 1, 2, 3));
    EXPECT_EQ("7 days ago", SafeFormat("%d days ago", 7, 1, 2, 3));  // fewer values shown
    EXPECT_EQ("100% 5", SafeFormat("100%% %d", 5));
    EXPECT_EQ("[  ab] ff 0x1f", SafeFormat("[%4s] %x %#x", "ab", 255, 31));
    EXPECT_EQ("1.50 3", SafeFormat("%.2f %g", 1.5, 3));  // integers fit real conversions
    // Length modifiers are accepted for plain int arguments, and %u shows -1 as its 32-bit
    // unsigned value rather than refusing it.
    EXPECT_EQ("-1 4294967295", SafeFormat("%ld %u", -1, -1));
    EXPECT_EQ("5000000000", SafeFormat("%lld", 5000000000LL));
    // The star width takes the first argument (5) and pads 42 to five columns.
    EXPECT_EQ("   42", SafeFormat("%*d", 5, 42));
    EXPECT_EQ("name", SafeFormat("%s", std::string("name")));
    EXPECT_EQ("A", SafeFormat("%c", 'A'));
    EXPECT_EQ("plain", SafeFormat("plain"));
    // A null format gives an empty string, not the plain-text fallback.
    EXPECT_EQ("", SafeFormat(nullptr, 1));
}

TEST(SafeFormat, ShowsAFormatThatDoesNotFitAsPlainText) {
    const char* formats[] = {
        "%s days",      // text conversion, integer argument
        "%d %d %d %d %d",  // more conversions than arguments
        "%f",           // fits: integer to real (control row, below)
        "%n",           "%p",        "%1$d",    "%",        "50%",
        "%q",           "%ls",       "%99999d", "%.99999f", "%Ld",
    };
    for (const char* format : formats) {
        SCOPED_TRACE(format);
        testsupport::LogCapture log;
        // Every format gets the integers 1 to 4, so the five-%d row is one argument short.
        std::string out = SafeFormat(format, 1, 2, 3, 4);
        if (std::string(format) == "%f") {
            EXPECT_EQ("1.000000", out);
            EXPECT_TRUE(log.lines().empty());
        } else {
            // A refused format comes back verbatim, and each refusal logs exactly one line.
            EXPECT_EQ(format, out);
            EXPECT_EQ(1u, log.lines().size());
        }
    }
    testsupport::LogCapture log;
    // A string or a double is refused for %d even though the argument count fits.
    EXPECT_EQ("%d", SafeFormat("%d", "text"));
    EXPECT_EQ("%d", SafeFormat("%d", 1.5));
    EXPECT_EQ("%*d", SafeFormat("%*d", 100000, 1));  // width from an argument is bounded too
}
