/*
 * Defines gtest checks for values with isOk() and message(), which print the failing expression
 * and its message, and a PrintTo overload so failed QString comparisons show readable text.
 * ASSERT_OK returns from the calling function on failure, so, as with any gtest ASSERT, it only
 * works in functions returning void.
 */
#pragma once

#include <core/Result.h>

#include <gtest/gtest.h>

/// Asserts that a Status or Result is ok, printing the database's own error text when not.
#define ASSERT_OK(expr)                                                                      \
    do {                                                                                     \
        const auto &zorvat_r_ = (expr);                                                      \
        ASSERT_TRUE(zorvat_r_.isOk()) << #expr << ": " << zorvat_r_.message().toStdString(); \
    } while (0)

// Non-fatal form of ASSERT_OK: the failure is recorded and the test goes on, so later checks still
// run.
#define EXPECT_OK(expr)                                                                      \
    do {                                                                                     \
        const auto &zorvat_r_ = (expr);                                                      \
        EXPECT_TRUE(zorvat_r_.isOk()) << #expr << ": " << zorvat_r_.message().toStdString(); \
    } while (0)

// gtest uses a matching PrintTo when it prints values in a failure message; this one prints the
// QString as UTF-8 text in quotes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
