// What a core function that can fail returns: its value, or the error that
// stands in its place. It is std::expected in the few members the program
// uses; the standard's own is not in every compiler that builds the program
// (clang 14, which builds the fuzz targets, lacks it).
#pragma once

#include "platform/Error.h"

#include <cassert>
#include <cstdlib>
#include <optional>
#include <utility>

namespace errors {

template <class T>
class Expected {
public:
    Expected(T value) : m_value(std::move(value)) {}
    // `error` is a failure (its kind is not Kind::None).
    Expected(Error error) : m_error(std::move(error)) { assert(m_error); }

    // Whether the value is there, as std::expected says it.
    bool has_value() const { return m_value.has_value(); }
    explicit operator bool() const { return has_value(); }

    // The value; asking for one that is not there is a fault of the
    // program, which ends it rather than read what is not there.
    T& operator*() { return Value(); }
    const T& operator*() const { return const_cast<Expected*>(this)->Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &**this; }

    // The error; Kind::None when the value is there.
    const Error& error() const { return m_error; }

private:
    T& Value()
    {
        if (!m_value)
            std::abort();
        return *m_value;
    }

    std::optional<T> m_value;
    Error m_error;
};

} // namespace errors
