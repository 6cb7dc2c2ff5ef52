#pragma once
// Which way a silent job takes to its destination, decided from names alone.
#include <string_view>

namespace vantrel::engine {

// Whether `printer_uri` (a destination's printer-uri-supported) names a queue of the print server
// the engine is connected to: `server` as the user's settings name it (a host, or the path of a
// local socket) and `port`. Only such a queue may take the document in one Print-Job request on
// that connection, since the server picks the queue by the URI's path alone; a printer elsewhere
// (found on the network) goes through the destination API, which reaches its own host.
bool is_queue_of_server(std::string_view printer_uri, std::string_view server, int port);

}  // namespace vantrel::engine
