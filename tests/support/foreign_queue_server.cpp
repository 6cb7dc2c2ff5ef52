/*
 * Answers IPP requests sent over HTTP to a loopback listener. serve polls the stop pipe, the
 * listener and every open client, and hands each ready client to answer_one, which reads one POST
 * request with its IPP attributes, discards any document data and writes one IPP response. A
 * connection whose request fails, or that sends something other than a POST, is closed. Only a
 * printer-attributes query for the configured queue gets a description, and that description gives
 * printer_uri as the queue's address.
 */
#include "foreign_queue_server.h"

#include <cups/cups.h>
#include <poll.h>
#include <unistd.h>

#include <list>
#include <memory>
#include <vector>

namespace vantrel::testing {
namespace {

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
struct IppDelete {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads one request from `http` and answers it; false when the connection is done.
bool answer_one(http_t* http, const std::string& queue, const std::string& printer_uri) {
  char uri[1024];
  const http_state_t state = httpReadRequest(http, uri, sizeof uri);
  if (state != HTTP_STATE_POST) return false;  // closed, or not an IPP request
  http_status_t status;
  // httpUpdate returns CONTINUE while header fields remain to be read.
  while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
  }
  if (status != HTTP_STATUS_OK) return false;
  // A client that sent Expect: 100-continue waits for this interim answer before it sends the
  // body.
  if (httpGetExpect(http) == HTTP_STATUS_CONTINUE && httpWriteResponse(http, HTTP_STATUS_CONTINUE) < 0) return false;

  std::unique_ptr<ipp_t, IppDelete> request(ippNew());
  // ippRead is called until the attributes are read whole, which it signals by reaching the DATA
  // state.
  for (ipp_state_t read = IPP_STATE_IDLE; read != IPP_STATE_DATA;) {
    if ((read = ippRead(http, request.get())) == IPP_STATE_ERROR) return false;
  }
  char sink[8192];
  // Document data after the attributes is read and dropped so the connection reaches the next
  // request.
  while (httpRead2(http, sink, sizeof sink) > 0) {
  }

  std::unique_ptr<ipp_t, IppDelete> response(ippNewResponse(request.get()));
  const ipp_op_t op = ippGetOperation(request.get());
  ipp_attribute_t* asked = ippFindAttribute(request.get(), "printer-uri", IPP_TAG_URI);
  const std::string asked_uri = asked ? ippGetString(asked, 0, nullptr) : "";
  // Only the end of the asked URI is matched, so any host or port before /printers/QUEUE is
  // accepted.
  if (op == IPP_OP_GET_PRINTER_ATTRIBUTES && ends_with(asked_uri, "/printers/" + queue)) {
    ipp_t* r = response.get();
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, queue.c_str());
    // The other server's URI, not this one's, is what makes the queue foreign.
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr, printer_uri.c_str());
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "uri-security-supported", nullptr, "none");
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "uri-authentication-supported", nullptr, "none");
    ippAddInteger(r, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "printer-state-reasons", nullptr, "none");
    ippAddBoolean(r, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(r, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-type", CUPS_PRINTER_REMOTE);
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_MIMETYPE, "document-format-supported", nullptr, "application/pdf");
  } else if (op == IPP_OP_GET_PRINTER_ATTRIBUTES) {
    ippSetStatusCode(response.get(), IPP_STATUS_ERROR_NOT_FOUND);
  } else {
    ippSetStatusCode(response.get(), IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED);
  }

  httpClearFields(http);
  httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
  // The body length is declared up front from the encoded response size.
  httpSetLength(http, ippLength(response.get()));
  if (httpWriteResponse(http, HTTP_STATUS_OK) < 0) return false;
  // ippWrite continues from the state the message is in, so it is reset to IDLE to write the whole
  // message.
  ippSetState(response.get(), IPP_STATE_IDLE);
  for (ipp_state_t written = IPP_STATE_IDLE; written != IPP_STATE_DATA;) {
    if ((written = ippWrite(http, response.get())) == IPP_STATE_ERROR) return false;
  }
  return httpFlushWrite(http) >= 0;
}

}  // namespace

ForeignQueueServer::ForeignQueueServer(std::string queue, std::string printer_uri, std::chrono::seconds lifetime)
    : queue_(std::move(queue)),
      printer_uri_(std::move(printer_uri)),
      listening_(lifetime, [this](int listener, int stop, Deadline until) { serve(listener, stop, until); }) {}

void ForeignQueueServer::serve(int listener, int stop, Deadline until) {
  std::list<std::unique_ptr<http_t, HttpClose>> clients;
  for (;;) {
    // Entry 0 is the stop pipe and 1 the listener, as next_turn requires; clients follow from 2 in
    // list order.
    std::vector<pollfd> fds = {{stop, POLLIN, 0}, {listener, POLLIN, 0}};
    for (const auto& c : clients) fds.push_back({httpGetFd(c.get()), POLLIN, 0});
    if (!next_turn(fds, until)) break;
    std::size_t i = 2;
    for (auto it = clients.begin(); it != clients.end(); ++i) {
      // A client's request is read whole once it begins: clients here send it in one go.
      if (fds[i].revents && !answer_one(it->get(), queue_, printer_uri_)) {
        // Any event, a hang-up included, leads to a read; when that fails the client is erased and
        // HttpClose closes its connection.
        it = clients.erase(it);
      } else {
        ++it;
      }
    }
    if (fds[1].revents & POLLIN) {
      // A client accepted here gets its poll entry on the next turn; httpAcceptConnection is asked
      // for a blocking connection.
      if (http_t* http = httpAcceptConnection(listener, 1)) clients.emplace_back(http);
    }
  }
  // Clients close before the listener, which serve owns and must close.
  clients.clear();
  close(listener);
}

}  // namespace vantrel::testing
