#pragma once
// The engine's words for a print server that fell silent or did not confirm a job. The engine
// says them on standard error; the application says the same when that line is missing.
#include <string>
#include <string_view>

namespace vantrel::engine {

namespace detail {
inline std::string the_server(std::string_view server) {
  return server.empty() ? "the print server" : "the print server " + std::string(server);
}
}  // namespace detail

// "the print server {server} did not answer"; an empty name leaves the server unnamed.
inline std::string silent_server_message(std::string_view server) { return detail::the_server(server) + " did not answer"; }

// What is said when the job may or may not have been queued.
inline std::string unconfirmed_job_message(std::string_view server) {
  return detail::the_server(server) + " did not confirm the job. Check its print queue before printing again.";
}

}  // namespace vantrel::engine
