#pragma once
// The program's own errors: a number and a text, handed back to the caller, who decides whether
// and how to report them (ReportError, ReportLoadFailure).
#include <QString>
#include <utility>

namespace common {

struct ErrorInfo
{
    int number = 0; // 0 = no error
    QString text;

    bool failed() const { return number != 0; }
    explicit operator bool() const { return failed(); }
};

// Error numbers. File errors carry the long-standing numbers users recognise in the titles of
// error messages (53: file not found, ...); the rest are our own.
namespace err {
enum : int
{
    BadFileName = 52,
    FileNotFound = 53,
    FileAlreadyOpen = 55,
    DeviceIo = 57,
    DiskFull = 61,
    PermissionDenied = 70,
    PathFileAccess = 75,
    PathNotFound = 76,
    Overflow = 6,
    InvalidValue = 5, // "invalid procedure call or argument"
    SubscriptOutOfRange = 9,
    UserInterrupt = 18, // the user stopped a running operation
    TableOpen = 3001,
    TableWrite = 3002,
    TableLayout = 3003,
    SecretKey = 3010,
    ProtectedValue = 3011,
    ValueTooLong = 3012,
};
} // namespace err

inline ErrorInfo makeError(int number, QString text)
{
    return ErrorInfo{number, std::move(text)};
}

// A value or the error that kept it from being made.
template <class T> struct Result
{
    T value{};
    ErrorInfo error;

    bool ok() const { return !error.failed(); }
    static Result fail(ErrorInfo e)
    {
        Result r;
        r.error = std::move(e);
        return r;
    }
    static Result of(T v)
    {
        Result r;
        r.value = std::move(v);
        return r;
    }
};

} // namespace common
