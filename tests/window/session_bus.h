#pragma once
// A private D-Bus session bus for one test: started here, stopped when the object goes. It
// starts no services (no accessibility bus, no portals), so nothing outlives it.
#include <filesystem>
#include <optional>
#include <string>

#include "child.h"

namespace vantrel::testing {

class SessionBus {
 public:
  // Its configuration goes into `folder`, its socket too unless `socket` names one; throws when
  // the daemon reports no address.
  explicit SessionBus(const std::filesystem::path& folder, const std::filesystem::path& socket = {});
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  const std::string& address() const { return address_; }

 private:
  std::optional<Child> daemon_;
  std::string address_;
};

}  // namespace vantrel::testing
