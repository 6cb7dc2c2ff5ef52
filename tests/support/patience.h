#pragma once
// How long a test waits for what it needs (a window, a line, a process's end) before it takes the
// wait for a hang: far past what a start or a print takes on a machine many times busier than a
// developer's. A test that is slow altogether is ended sooner by its CTest limit.
namespace vantrel::testing {

inline constexpr int kHangSeconds = 300;

}  // namespace vantrel::testing
