#include "os_error.h"

#include <cstring>

namespace vantrel::os {

std::string error_detail(int err) {
  char buf[256];
  // GNU strerror_r: answers a pointer that may or may not be buf.
  const char* text = strerror_r(err, buf, sizeof buf);
  std::string out(text);
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n' || out.back() == '\r' || out.back() == '\t'))
    out.pop_back();
  return out + " (os error " + std::to_string(err) + ")";
}

}  // namespace vantrel::os
