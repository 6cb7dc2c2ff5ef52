#include "job_route.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <strings.h>

namespace vantrel::engine {
namespace {

constexpr int kIppPort = 631;

bool same_host(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

struct UriParts {
  std::string_view host;  // without the brackets of an IPv6 address
  int port = kIppPort;
  std::string_view path;
};

// "ipp://[user@]host[:port]/path" or ipps; none for anything else.
std::optional<UriParts> split_uri(std::string_view uri) {
  std::string_view rest;
  if (uri.starts_with("ipp://")) rest = uri.substr(6);
  else if (uri.starts_with("ipps://")) rest = uri.substr(7);
  else return std::nullopt;
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view authority = rest.substr(0, slash);
  UriParts parts;
  parts.path = rest.substr(slash);
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view port;
  if (authority.starts_with("[")) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    parts.host = authority.substr(1, close - 1);
    const auto after = authority.substr(close + 1);
    if (!after.empty() && !after.starts_with(":")) return std::nullopt;
    if (!after.empty()) port = after.substr(1);
  } else {
    const auto colon = authority.find(':');
    parts.host = authority.substr(0, colon);
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
  }
  if (parts.host.empty()) return std::nullopt;
  if (!port.empty()) {
    const auto res = std::from_chars(port.data(), port.data() + port.size(), parts.port);
    if (res.ec != std::errc() || res.ptr != port.data() + port.size()) return std::nullopt;
  }
  return parts;
}

}  // namespace

bool is_queue_of_server(std::string_view printer_uri, std::string_view server, int port) {
  const auto uri = split_uri(printer_uri);
  if (!uri || !(uri->path.starts_with("/printers/") || uri->path.starts_with("/classes/"))) return false;
  // A server on a local socket names its own queues by "localhost", and so does one reached on
  // a loopback address.
  if (server.starts_with("/")) return same_host(uri->host, "localhost") && uri->port == kIppPort;
  std::string_view host = server;
  if (host.starts_with("[") && host.ends_with("]")) host = host.substr(1, host.size() - 2);
  const bool loopback = same_host(host, "localhost") || host.starts_with("127.") || host == "::1";
  const bool same = same_host(uri->host, host) || (loopback && same_host(uri->host, "localhost"));
  return same && uri->port == port;
}

JobFound judge_job(std::optional<int> state, const std::vector<std::string>& reasons, std::optional<int> documents) {
  // The IPP job states: 3 pending, 4 held, 5 processing, 6 stopped, 7 cancelled, 8 aborted, 9 completed.
  if (!state || *state < 3 || *state > 9) return JobFound::unknown;
  if (*state == 7 || *state == 8) return JobFound::ended;
  const auto said = [&](std::string_view reason) { return std::find(reasons.begin(), reasons.end(), reason) != reasons.end(); };
  // A server counts no document once it has removed the files of a job that printed.
  const bool queued = *state == 3 || *state == 4;
  if (said("job-incoming") || said("job-data-insufficient") || (queued && documents == 0)) return JobFound::waiting;
  return JobFound::holds_document;
}

}  // namespace vantrel::engine
