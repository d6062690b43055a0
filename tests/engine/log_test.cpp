// cat() writes what a default stream wrote before it, which log lines, messages and tests rely
// on; the stream here is the reference.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/log.h"

namespace {

// Passes the same value to engine::cat() and to a fresh std::ostringstream and requires identical
// text, so formatting rules need not be spelled out by hand. Numbers, characters, flags, strings
// and paths go through this comparison, while joining several pieces is checked against literal
// text.
enum Unscoped { kFirst, kSecond = 7 };

template <class T>
std::string streamed(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Taking a const reference keeps a literal's array type, so cat() is given the array and not a
// pointer.
template <class T>
void expectAsStreamed(const T& value) {
    EXPECT_EQ(engine::cat(value), streamed(value)) << "of " << typeid(T).name();
}

TEST(Cat, NumbersAreWrittenAsAStreamWritesThem) {
    // A default stream keeps six significant digits: 123456.0 stays 123456, but 1234567.0 becomes
    // 1.23457e+06.
    for (double value : {0.0, -0.0, 1.0, -2.5, 0.1, 1.0 / 3.0, 123456.0, 1234567.0, 1e-5, 2.5e-7,
                         1e300, std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()})
        expectAsStreamed(value);
    for (float value : {0.5f, 3.14159265f, 100000.0f, 1e7f, -1e-4f}) expectAsStreamed(value);
    for (int value : {0, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        expectAsStreamed(value);
    expectAsStreamed(std::numeric_limits<long long>::min());
    expectAsStreamed(std::numeric_limits<unsigned long long>::max());
    expectAsStreamed(size_t(4000000000u));
    expectAsStreamed(int16_t(-300));
    expectAsStreamed(uint16_t(65535));
    // An unscoped enum streams as its number, here 7.
    expectAsStreamed(kSecond);
}

TEST(Cat, CharactersTextAndFlagsAreWrittenAsAStreamWritesThem) {
    expectAsStreamed('x');
    expectAsStreamed(uint8_t(65));  // a byte is a character to a stream
    expectAsStreamed(true);
    expectAsStreamed(false);
    expectAsStreamed(std::string("area"));
    expectAsStreamed(std::string_view("view"));
    expectAsStreamed("literal");
    expectAsStreamed(std::filesystem::path("saves/slot 1.json"));
    // A stream writes a path in quotes and puts a backslash before each inner quote and backslash.
    expectAsStreamed(std::filesystem::path("odd\"name\\here"));
}

TEST(Cat, JoinsPiecesInOrder) {
    EXPECT_EQ(engine::cat("area ", 3, " locked at ", 2.5f, '%', " of ", size_t(15)),
              "area 3 locked at 2.5% of 15");
    EXPECT_EQ(engine::cat(), "");
}

}  // namespace
