#pragma once
// Which way a silent job takes to its destination, decided from names alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::engine {

// Whether `printer_uri` (a destination's printer-uri-supported) names a queue of the print server
// the engine is connected to: `server` as the user's settings name it (a host, or the path of a
// local socket) and `port`. Only such a queue may take the document in one Print-Job request on
// that connection, since the server picks the queue by the URI's path alone; a printer elsewhere
// (found on the network) goes through the destination API, which reaches its own host.
bool is_queue_of_server(std::string_view printer_uri, std::string_view server, int port);

// What a job's server says of it when the answer to its document was lost.
enum class JobFound {
  holds_document,  // queued, printing or printed: the print went through
  waiting,         // still waiting for its document, which will not come: it would never print
  ended,           // cancelled or aborted: nothing prints
  unknown,         // the server cannot tell, or says nothing that tells
};
// From the job's job-state (an IPP enum), its job-state-reasons and, when the server gives it, its
// number-of-documents.
JobFound judge_job(std::optional<int> state, const std::vector<std::string>& reasons, std::optional<int> documents);

}  // namespace vantrel::engine
