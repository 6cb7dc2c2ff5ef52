#pragma once
// Error results of the system calls, and their text in the form the page is shown.
#include <string>
#include <utility>
#include <variant>

namespace vantrel::os {

// The system's description of errno `err`, then " (os error N)": "No space left on device (os error 28)".
std::string error_detail(int err);

// A value, or the errno of the call that failed.
template <typename T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  static Result failure(int err) { return Result(Err{err}); }

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const T& value() const { return std::get<0>(v_); }
  T& value() { return std::get<0>(v_); }
  int error() const { return ok() ? 0 : std::get<1>(v_).code; }

 private:
  struct Err {
    int code;
  };
  explicit Result(Err e) : v_(e) {}
  std::variant<T, Err> v_;
};

}  // namespace vantrel::os
