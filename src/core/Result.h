#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <variant>

namespace zorvat {

/// An error travelling as a value: the Hungarian text a window shows.
struct Error {
    QString message;
};

/// Success or an Error; errors travel up to the window that started the work.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : m_error(std::move(error)) {}
    static Status ok() { return {}; }

    bool isOk() const { return !m_error.has_value(); }
    explicit operator bool() const { return isOk(); }
    const QString &message() const { static const QString none; return m_error ? m_error->message : none; }
    Error error() const { return m_error.value_or(Error{}); }

private:
    std::optional<Error> m_error;
};

/// A value or an Error.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_data(std::move(value)) {}
    Result(Error error) : m_data(std::move(error)) {}

    bool isOk() const { return std::holds_alternative<T>(m_data); }
    explicit operator bool() const { return isOk(); }
    const T &value() const & { return std::get<T>(m_data); }
    T &value() & { return std::get<T>(m_data); }
    T &&value() && { return std::get<T>(std::move(m_data)); }
    const T &operator*() const & { return value(); }
    const T *operator->() const { return &value(); }
    const QString &message() const { static const QString none; return isOk() ? none : std::get<Error>(m_data).message; }
    Error error() const { return isOk() ? Error{} : std::get<Error>(m_data); }
    Status status() const { return isOk() ? Status{} : Status{error()}; }

private:
    std::variant<T, Error> m_data;
};

} // namespace zorvat
