/*
 * Checks how text becomes six address bytes, whether text counts as well formed, and how bytes are
 * written back as text. Table rows run as separate tests under their own names. Between them the
 * rows fix the reading: bytes up to 0x20 are trimmed from both ends, exactly 17 must remain, and
 * the pairs stand at offsets 0, 3, 6, 9, 12 and 15, whatever separates them. A wrong length zeroes
 * the whole address, a bad pair only its own byte.
 */
#include "wake/wake.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using wake::HardwareAddress;

struct AddressCase {
    const char* name;
    // GoogleTest finds this friend by argument-dependent lookup and prints the row's name in place
    // of a dump of its bytes.
    friend void PrintTo(const AddressCase& row, std::ostream* out) { *out << row.name; }
    // A std::string and not a C string, because some rows hold NUL bytes that would end the text
    // early.
    std::string text;
    HardwareAddress expected;
};

constexpr HardwareAddress kSample{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
// Expected both for text of the wrong length and for 17 bytes in which no pair is hexadecimal; the
// parsed bytes alone cannot tell the two apart.
constexpr HardwareAddress kZero{};

class ParseHardwareAddressTest : public testing::TestWithParam<AddressCase> {};

// The whole array is compared, so a row with one bad pair also shows that its neighbours survive:
// "00-11--5-33-44-55" has "-5" at offset 6, which gives 0x00 between 0x11 and 0x33.
TEST_P(ParseHardwareAddressTest, YieldsExpectedBytes) {
    EXPECT_EQ(wake::ParseHardwareAddress(GetParam().text), GetParam().expected);
}

// std::string(ptr, length) keeps embedded NUL bytes in the texts that have them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseHardwareAddressTest,
    testing::Values(
        AddressCase{"Dashes", "00-11-22-33-44-55", kSample},
        AddressCase{"MixedCase", "0A-bC-De-f0-12-34", {0x0A, 0xBC, 0xDE, 0xF0, 0x12, 0x34}},
        AddressCase{"AllFF", "FF-ff-Ff-fF-FF-ff", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        // Every digit and every letter, in either case, first and second in a pair.
        AddressCase{"DigitsEvenFirst", "01-23-45-67-89-ab", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}},
        AddressCase{"DigitsOddFirst", "10-32-54-76-98-ba", {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA}},
        AddressCase{"LettersOneWay", "cd-ef-CD-EF-aB-Ab", {0xCD, 0xEF, 0xCD, 0xEF, 0xAB, 0xAB}},
        AddressCase{"LettersOtherWay", "dc-fe-DC-FE-Ba-bA", {0xDC, 0xFE, 0xDC, 0xFE, 0xBA, 0xBA}},
        AddressCase{"Colons", "00:11:22:33:44:55", kSample},
        AddressCase{"Dots", "00.11.22.33.44.55", kSample},
        AddressCase{"LetterSeparators", "00x11x22x33x44x55", kSample},
        AddressCase{"HexDigitSeparators", "00F11F22F33F44F55", kSample},
        AddressCase{"BlanksAround", "  00-11-22-33-44-55  ", kSample},
        AddressCase{"TabsAndLineBreaksAround", "\t\r\n00-11-22-33-44-55\r\n", kSample},
        AddressCase{"ControlBytesAround",
                    std::string("\x01\x1f\0"
                                "00-11-22-33-44-55\x7f",
                                21),
                    kZero}, // DEL (0x7F) is above 0x20, so it stays and makes 18 bytes
        AddressCase{"NulAndControlBytesAround",
                    std::string("\0\x1f"
                                "00-11-22-33-44-55\x01\0",
                                21),
                    kSample},
        AddressCase{"HighByteNotTrimmed",
                    "\xA0"
                    "00-11-22-33-44-55",
                    kZero},
        AddressCase{"TwelveDigitsNoSeparators", "001122334455", kZero},
        AddressCase{"SixteenBytes", "00-11-22-33-44-5", kZero},
        AddressCase{"EighteenBytes", "00-11-22-33-44-555", kZero},
        AddressCase{"TwentyBytes", "00-11-22-33-44-55-66", kZero}, AddressCase{"Empty", "", kZero},
        AddressCase{"OnlyBlanks", "   \t  ", kZero},
        AddressCase{"BadFirstPair", "AG-11-22-33-44-55", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
        AddressCase{"BadLastPair", "00-11-22-33-44-5z", {0x00, 0x11, 0x22, 0x33, 0x44, 0x00}},
        AddressCase{"DigitAndBlank", "5 -11-22-33-44-55", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
        AddressCase{"BlankAndDigit", "00- 5-22-33-44-55", {0x00, 0x00, 0x22, 0x33, 0x44, 0x55}},
        AddressCase{"PlusSign", "+5-11-22-33-44-55", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
        AddressCase{"MinusSign", "00-11--5-33-44-55", {0x00, 0x11, 0x00, 0x33, 0x44, 0x55}},
        AddressCase{"HexPrefixInside", "0x-11-22-33-44-55", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
        AddressCase{"DollarPrefix", "$F-11-22-33-44-55", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
        AddressCase{
            "HighBytesInPair", "\xC3\xA9-11-22-33-44-55", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
        AddressCase{"SeventeenJunkBytes", "zz-zz-zz-zz-zz-zz", kZero}),
    [](const testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

} // namespace

namespace {

struct WellFormedCase {
    const char* name;
    friend void PrintTo(const WellFormedCase& row, std::ostream* out) { *out << row.name; }
    std::string text;
    bool wellFormed;
};

class IsWellFormedHardwareAddressTest : public testing::TestWithParam<WellFormedCase> {};

// The verdict carries what the parsed bytes cannot: the zero address written out is true and empty
// text is false, though both give zeros, and "+5-11-22-33-44-55" is false though five of its pairs
// are good.
TEST_P(IsWellFormedHardwareAddressTest, AgreesWithHowTheParserReadsTheText) {
    EXPECT_EQ(wake::IsWellFormedHardwareAddress(GetParam().text), GetParam().wellFormed);
}

// In the AnySeparator row the blank before 34 is at offset 14, inside the text, so it is a
// separator and is not trimmed: 12 digits and 5 separators make 17 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsWellFormedHardwareAddressTest,
    testing::Values(WellFormedCase{"Dashes", "00-11-22-33-44-55", true},
                    WellFormedCase{"AnySeparator", "0a:Bc.de/f0x12 34", true},
                    WellFormedCase{"BlanksAround", " \t00-11-22-33-44-55\r\n", true},
                    WellFormedCase{"ZeroAddressWrittenOut", "00-00-00-00-00-00", true},
                    WellFormedCase{"Short", "00-11-22-33-44-5", false},
                    WellFormedCase{"Long", "00-11-22-33-44-55-66", false},
                    WellFormedCase{"Empty", "", false},
                    WellFormedCase{"BadFirstPair", "AG-11-22-33-44-55", false},
                    WellFormedCase{"BadLastPair", "00-11-22-33-44-5g", false},
                    WellFormedCase{"SignInPair", "+5-11-22-33-44-55", false}),
    [](const testing::TestParamInfo<WellFormedCase>& info) { return info.param.name; });

TEST(FormatHardwareAddressTest, WritesLowerCasePairsWithDashes) {
    // 0x05 must come out as 05: a dropped leading zero would leave 16 characters, which the parser
    // reads as the zero address.
    EXPECT_EQ(wake::FormatHardwareAddress({0x00, 0x1B, 0x21, 0xA0, 0xFF, 0x05}),
              "00-1b-21-a0-ff-05");
    EXPECT_EQ(wake::FormatHardwareAddress({}), "00-00-00-00-00-00");
}

} // namespace
