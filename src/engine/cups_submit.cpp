#include "cups_submit.h"

#include <cups/cups.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "engine_messages.h"
#include "job_route.h"
#include "server_watch.h"

namespace vantrel::engine {
namespace {

// A working server answers each request in well under a second: the limits only end a dead
// wait, and the deadlines (kSendDeadline, kConfirmDeadline) bound the run whatever the server
// does. Once the document has left, the answer gets one more wait, and the question whether the
// job is there a few seconds on a fresh connection.
constexpr int kConnectTimeoutMs = 10'000;
constexpr double kWaitLimitSeconds = 10.0;
constexpr int kConfirmConnectMs = 3'000;
constexpr double kConfirmWaitSeconds = 3.0;

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
struct IppDelete {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
struct CupsOptions {
  int count = 0;
  cups_option_t* list = nullptr;
  ~CupsOptions() { cupsFreeOptions(count, list); }
};

// Before the document has left, returning from here would only let libcups try other connections
// with waits of its own. After it, the wait for the answer ends and the job is looked for instead.
int wait_passed(http_t*, void* watch) {
  const auto* w = static_cast<const ServerWatch*>(watch);
  if (!w->document_left()) w->server_silent();
  return 0;
}
int give_up(http_t*, void*) { return 0; }

// A print engine has no one to ask: a server that wants a password refuses the job instead of
// having libcups prompt on whatever terminal the engine was started from.
const char* no_password(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// As the user's settings name it: "host:port", or the path of a local socket.
std::string server_name() {
  const std::string server = cupsServer();
  return server.empty() || server.front() == '/' ? server : server + ":" + std::to_string(ippPort());
}

// Every successful status counts: a server that ignored a destination option it does not know
// ("successful-ok-ignored-or-substituted-attributes") has still queued the job, and calling that
// a failure would have the cheque opened for printing a second time.
bool accepted(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

bool needs_password(ipp_status_t status) {
  return status == IPP_STATUS_ERROR_NOT_AUTHENTICATED || status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
}

std::string last_cups_error(const char* step) { return std::string(step) + ": " + cupsLastErrorString(); }

SubmitResult refused(const char* step, ipp_status_t status) {
  if (needs_password(status)) return {kExitNeedsPassword, "the print server " + server_name() + " asks for a user name and password"};
  return {kExitRefused, last_cups_error(step)};
}

// Whether the server answered the request: with an IPP response, or with an HTTP status that
// refuses it. A lost connection or a wait given up leaves open whether it took the document.
bool answered(const ipp_t* response, http_t* http) {
  return response || httpGetStatus(http) >= HTTP_STATUS_BAD_REQUEST;
}

SubmitResult unconfirmed(const std::string& server) { return {kExitUnconfirmed, unconfirmed_job_message(server)}; }

// Writes the whole PDF into the request under way; a failure on the way, if any.
std::optional<SubmitResult> send_document(http_t* http, std::FILE* file, const std::string& path) {
  char buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
    if (n > 0 && cupsWriteRequestData(http, buffer, n) != HTTP_STATUS_CONTINUE) {
      return refused("cannot send the document", cupsLastError());
    }
    if (n < sizeof buffer) {
      if (std::ferror(file)) return SubmitResult{kExitBadFile, "cannot read " + path};
      return std::nullopt;
    }
  }
}

// Asks the server on a fresh connection, within a few seconds, whether it holds the job sent with
// `uuid`; false also when it cannot tell.
bool job_is_there(const std::string& printer_uri, const std::string& uuid) {
  std::unique_ptr<http_t, HttpClose> http(
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConfirmConnectMs, nullptr));
  if (!http) return false;
  httpSetTimeout(http.get(), kConfirmWaitSeconds, give_up, nullptr);
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-uuid");
  std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http.get(), request, "/"));
  if (!response || !accepted(cupsLastError())) return false;
  for (ipp_attribute_t* a = ippFindAttribute(response.get(), "job-uuid", IPP_TAG_URI); a;
       a = ippFindNextAttribute(response.get(), "job-uuid", IPP_TAG_URI)) {
    if (uuid == ippGetString(a, 0, nullptr)) return true;
  }
  return false;
}

// Print-Job straight to a queue of the connected server, the PDF read from `file`. The job
// carries a job-uuid of its own, so that a job whose answer is lost can still be found.
SubmitResult print_on_queue(http_t* http, ServerWatch& watch, const std::string& uri, const std::string& title,
                            const CupsOptions& options, std::FILE* file, const std::string& path) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                  &port, resource, sizeof resource);
  char uuid[64];
  httpAssembleUUID(cupsServer(), ippPort(), "vantrel-print-engine", 0, uuid, sizeof uuid);
  struct stat info{};
  if (fstat(fileno(file), &info) != 0) return {kExitBadFile, "cannot read " + path + ": " + std::strerror(errno)};

  ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
  std::unique_ptr<ipp_t, IppDelete> request_owner(request);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
  cupsEncodeOptions2(request, options.count, options.list, IPP_TAG_OPERATION);
  cupsEncodeOptions2(request, options.count, options.list, IPP_TAG_JOB);
  ippAddString(request, IPP_TAG_JOB, IPP_TAG_URI, "job-uuid", nullptr, uuid);

  // Until the last byte has left, any failure means nothing was queued.
  // The length is the whole body: the request's attributes and then the document.
  const http_status_t started =
      cupsSendRequest(http, request, resource, ippLength(request) + static_cast<std::size_t>(info.st_size));
  if (started != HTTP_STATUS_CONTINUE) return refused("the printer refused the job", cupsLastError());
  if (auto failed = send_document(http, file, path)) return *failed;

  watch.document_sent(kConfirmDeadline);
  std::unique_ptr<ipp_t, IppDelete> response(cupsGetResponse(http, resource));
  if (answered(response.get(), http)) {
    const ipp_status_t status = cupsLastError();
    if (accepted(status)) return {};
    return refused("the printer refused the job", status);
  }
  // No answer, or the connection lost: the server may well have queued the job.
  if (job_is_there(uri, uuid)) return {};
  return unconfirmed(server_name());
}

// The host and port of a destination's own server, as its URI names it.
std::string host_of(const char* uri) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (!uri || httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                              &port, resource, sizeof resource) < HTTP_URI_STATUS_OK) {
    return uri ? uri : "";
  }
  return std::string(host) + ":" + std::to_string(port);
}

// A connection to the destination's own server, or none when it cannot be reached in time.
std::unique_ptr<http_t, HttpClose> connect_to_destination(cups_dest_t* dest, int timeout_ms, char* resource,
                                                          std::size_t resource_size) {
  std::unique_ptr<http_t, HttpClose> http(
      cupsConnectDest(dest, CUPS_DEST_FLAGS_NONE, timeout_ms, nullptr, resource, resource_size, nullptr, nullptr));
  // cupsConnectDest hands back the connection object even when connecting failed.
  if (http && httpGetFd(http.get()) < 0) http.reset();
  return http;
}

std::vector<std::string> strings_of(ipp_attribute_t* attribute) {
  std::vector<std::string> values;
  for (int i = 0; attribute && i < ippGetCount(attribute); ++i) values.emplace_back(ippGetString(attribute, i, nullptr));
  return values;
}

// Cancels job `job_id`, which will not print, on a fresh connection within a few seconds: the one
// it was created on may be what failed. A server that cannot be reached keeps it.
void cancel_job(cups_dest_t* dest, int job_id) {
  char resource[1024];
  const auto http = connect_to_destination(dest, kConfirmConnectMs, resource, sizeof resource);
  if (!http) return;
  httpSetTimeout(http.get(), kConfirmWaitSeconds, give_up, nullptr);
  cupsCancelDestJob(http.get(), dest, job_id);
}

// Asks the destination's server afresh, within a few seconds, what became of job `job_id`; a job
// still waiting for its document is cancelled on the way, since the document will not come.
JobFound settle_job(cups_dest_t* dest, int job_id) {
  char resource[1024];
  const auto http = connect_to_destination(dest, kConfirmConnectMs, resource, sizeof resource);
  if (!http) return JobFound::unknown;
  httpSetTimeout(http.get(), kConfirmWaitSeconds, give_up, nullptr);
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               cupsGetOption("printer-uri-supported", dest->num_options, dest->options));
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  static const char* const wanted[] = {"job-state", "job-state-reasons", "number-of-documents"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
  std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http.get(), request, resource));
  if (!response || !accepted(cupsLastError())) return JobFound::unknown;

  std::optional<int> state, documents;
  if (ipp_attribute_t* a = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM)) state = ippGetInteger(a, 0);
  if (ipp_attribute_t* a = ippFindAttribute(response.get(), "number-of-documents", IPP_TAG_INTEGER)) {
    documents = ippGetInteger(a, 0);
  }
  const JobFound found =
      judge_job(state, strings_of(ippFindAttribute(response.get(), "job-state-reasons", IPP_TAG_KEYWORD)), documents);
  if (found == JobFound::waiting) cupsCancelDestJob(http.get(), dest, job_id);
  return found;
}

// Create-Job and Send-Document on a destination that is not a queue of the connected server,
// through a connection to the destination's own server: the connected one would take the job on
// whichever of its own queues has the same path.
SubmitResult print_on_destination(cups_dest_t* dest, ServerWatch& watch, const std::string& title,
                                  const CupsOptions& options, std::FILE* file, const std::string& path) {
  const std::string server = host_of(cupsGetOption("printer-uri-supported", dest->num_options, dest->options));
  watch.server_is(server);
  char resource[1024];
  const auto http = connect_to_destination(dest, kConnectTimeoutMs, resource, sizeof resource);
  if (!http) return {kExitNoDestination, "cannot reach the print server " + server};
  httpSetTimeout(http.get(), kWaitLimitSeconds, wait_passed, &watch);
  // libcups takes a connection to any server but the user's own for one to the printer itself,
  // and then names the printer by its device-uri (for a server's queue, its backend's address,
  // which its own server does not know): on this connection the printer is its printer URI.
  if (const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options)) {
    const std::string printer_uri = uri;
    dest->num_options = cupsAddOption("device-uri", printer_uri.c_str(), dest->num_options, &dest->options);
  }

  cups_dinfo_t* info = cupsCopyDestInfo(http.get(), dest);
  if (!info) return {kExitNoDestination, last_cups_error("cannot query the printer")};
  std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t*)> info_owner(info, cupsFreeDestInfo);

  int job_id = 0;
  const ipp_status_t created =
      cupsCreateDestJob(http.get(), dest, info, &job_id, title.c_str(), options.count, options.list);
  if (!accepted(created)) return refused("the printer refused the job", created);

  // Until the document has left, a failure cancels the job, so no half-sent document stays queued,
  // and so does the watch when it ends the engine meanwhile.
  const auto cancel = [&](SubmitResult result) {
    cancel_job(dest, job_id);
    return result;
  };
  watch.job_waiting([dest, job_id] { cancel_job(dest, job_id); });
  if (cupsStartDestDocument(http.get(), dest, info, job_id, title.c_str(), CUPS_FORMAT_PDF, 0, nullptr, 1) !=
      HTTP_STATUS_CONTINUE) {
    return cancel(refused("cannot start the document", cupsLastError()));
  }
  if (auto failed = send_document(http.get(), file, path)) return cancel(*failed);
  watch.document_sent(kConfirmDeadline);
  // The answer itself, not the last status libcups saw: with the answer lost, that is still the
  // success of Create-Job.
  std::unique_ptr<ipp_t, IppDelete> response(cupsGetResponse(http.get(), resource));
  if (answered(response.get(), http.get())) {
    const ipp_status_t finished = cupsLastError();
    if (accepted(finished)) return {};
    return cancel(refused("the printer refused the document", finished));
  }
  switch (settle_job(dest, job_id)) {
    case JobFound::holds_document:
      return {};
    case JobFound::waiting:
      return {kExitRefused, "the print server " + server + " did not receive the document; the job was cancelled"};
    case JobFound::ended:
      return {kExitRefused, "the print server " + server + " ended the job without printing it"};
    case JobFound::unknown:
      break;
  }
  return unconfirmed(server);
}

// A queue that hands its jobs on to another IPP printer (another server's queue, as a forwarding
// queue does) sends them through CUPS's IPP backend, which names no copies for one copy: the far
// printer's own default applies. Its device, when it is such a printer.
std::optional<std::string> forwarding_device(cups_dest_t* dest) {
  const char* device = cupsGetOption("device-uri", dest->num_options, dest->options);
  if (!device) return std::nullopt;
  const std::string uri = device;
  for (const char* scheme : {"ipp://", "ipps://", "http://", "https://"}) {
    if (uri.starts_with(scheme)) return uri;
  }
  return std::nullopt;
}

// The far printer's default number of copies, asked within a few seconds; none when it cannot tell.
std::optional<int> copies_default_of(const std::string& printer_uri) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, printer_uri.c_str(), scheme, sizeof scheme, user, sizeof user, host,
                      sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK) {
    return std::nullopt;
  }
  const bool tls = std::string_view(scheme) == "ipps" || std::string_view(scheme) == "https";
  std::unique_ptr<http_t, HttpClose> http(httpConnect2(host, port, nullptr, AF_UNSPEC,
                                                       tls ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                                       kConfirmConnectMs, nullptr));
  if (!http) return std::nullopt;
  httpSetTimeout(http.get(), kConfirmWaitSeconds, give_up, nullptr);
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "copies-default");
  std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http.get(), request, resource));
  if (!response || !accepted(cupsLastError())) return std::nullopt;
  ipp_attribute_t* copies = ippFindAttribute(response.get(), "copies-default", IPP_TAG_INTEGER);
  return copies ? ippGetInteger(copies, 0) : 1;  // a printer with no default prints one
}

// The far printer of a forwarding queue, as a destination of its own.
struct FarPrinter {
  cups_dest_t dest{};
  FarPrinter(const cups_dest_t& queue, const std::string& uri) {
    dest.name = queue.name;
    dest.num_options = cupsAddOption("printer-uri-supported", uri.c_str(), 0, &dest.options);
  }
  ~FarPrinter() { cupsFreeOptions(dest.num_options, dest.options); }
  FarPrinter(const FarPrinter&) = delete;
  FarPrinter& operator=(const FarPrinter&) = delete;
};

std::string base_name(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SubmitResult submit_to_cups(const std::optional<std::string>& printer, const std::string& path, const Paper& paper) {
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rbe"));
  if (!file) return {kExitBadFile, "cannot open " + path + ": " + std::strerror(errno)};
  cupsSetPasswordCB2(no_password, nullptr);

  ServerWatch watch(server_name(), kSendDeadline);
  std::unique_ptr<http_t, HttpClose> http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                                       cupsEncryption(), 1, kConnectTimeoutMs, nullptr));
  if (!http) return {kExitNoDestination, "cannot reach the print server " + server_name()};
  httpSetTimeout(http.get(), kWaitLimitSeconds, wait_passed, &watch);

  const auto destination = printer ? std::optional(split_destination(*printer)) : std::nullopt;
  cups_dest_t* dest =
      destination ? cupsGetNamedDest(http.get(), destination->queue.c_str(),
                                     destination->instance ? destination->instance->c_str() : nullptr)
                  : cupsGetNamedDest(http.get(), nullptr, nullptr);
  if (!dest) {
    if (needs_password(cupsLastError())) return refused("", cupsLastError());
    return {kExitNoDestination, printer ? "unknown printer " + *printer : std::string("no default printer")};
  }
  std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> dest_owner(dest, [](cups_dest_t* d) { cupsFreeDests(1, d); });

  JobOptions destination_options;
  for (int i = 0; i < dest->num_options; ++i) destination_options.emplace_back(dest->options[i].name, dest->options[i].value);
  CupsOptions options;
  for (const auto& [name, value] : job_options(paper, destination_options)) {
    options.count = cupsAddOption(name.c_str(), value.c_str(), options.count, &options.list);
  }
  const std::string title = base_name(path);

  // A queue of the connected server takes the document in one request; any other destination
  // (a printer found on the network, or the server's queue under another of its names) goes
  // through the destination API on a connection to the destination's own server.
  const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
  if (uri && is_queue_of_server(uri, cupsServer(), ippPort())) {
    // A forwarding queue whose far printer would print more than one copy: the job goes to that
    // printer itself, which reads the job's one copy.
    if (const auto far = forwarding_device(dest)) {
      const auto far_copies = copies_default_of(*far);
      if (far_copies && *far_copies > 1) {
        FarPrinter far_printer(*dest, *far);
        return print_on_destination(&far_printer.dest, watch, title, options, file.get(), path);
      }
      if (!far_copies) {
        std::fprintf(stderr, "%sthe queue %s hands its jobs on to %s, which did not say how many copies it prints: it may print more than one\n",
                     kEngineMessagePrefix, dest->name, host_of(far->c_str()).c_str());
      }
    }
    return print_on_queue(http.get(), watch, uri, title, options, file.get(), path);
  }

  return print_on_destination(dest, watch, title, options, file.get(), path);
}

}  // namespace vantrel::engine
