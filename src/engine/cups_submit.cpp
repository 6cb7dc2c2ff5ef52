#include "cups_submit.h"

#include <cups/cups.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "server_watch.h"

namespace vantrel::engine {
namespace {

// A working server answers each request in well under a second: the limits only end a dead
// wait, and the deadline keeps a whole run within half a minute whatever the server does.
constexpr int kConnectTimeoutMs = 10'000;
constexpr double kWaitLimitSeconds = 10.0;

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
struct CupsOptions {
  int count = 0;
  cups_option_t* list = nullptr;
  ~CupsOptions() { cupsFreeOptions(count, list); }
};

// Returning from here would only let libcups try other connections with waits of its own.
int server_silent(http_t*, void* watch) { static_cast<const ServerWatch*>(watch)->server_silent(); }

// As the user's settings name it: "host:port", or the path of a local socket.
std::string server_name() {
  const std::string server = cupsServer();
  return server.empty() || server.front() == '/' ? server : server + ":" + std::to_string(ippPort());
}

// Every successful status counts: a server that ignored a destination option it does not know
// ("successful-ok-ignored-or-substituted-attributes") has still queued the job, and calling that
// a failure would have the cheque opened for printing a second time.
bool accepted(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

std::string last_cups_error(const char* step) { return std::string(step) + ": " + cupsLastErrorString(); }

// Print-Job straight to the destination's queue on the server, the PDF read from `fd`. None when
// the server holds no such queue (nothing was queued then); else the request's status.
std::optional<ipp_status_t> print_on_queue(http_t* http, const cups_dest_t* dest, const std::string& title,
                                           const CupsOptions& options, int fd) {
  const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (!uri || httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                              &port, resource, sizeof resource) < HTTP_URI_STATUS_OK) {
    return std::nullopt;
  }
  ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
  cupsEncodeOptions2(request, options.count, options.list, IPP_TAG_OPERATION);
  cupsEncodeOptions2(request, options.count, options.list, IPP_TAG_JOB);
  ippDelete(cupsDoIORequest(http, request, resource, fd, -1));  // frees the request
  const ipp_status_t status = cupsLastError();
  if (status == IPP_STATUS_ERROR_NOT_FOUND) return std::nullopt;
  return status;
}

std::string base_name(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SubmitResult submit_to_cups(const std::optional<std::string>& printer, const std::string& path, const Paper& paper) {
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rbe"));
  if (!file) return {kExitBadFile, "cannot open " + path + ": " + std::strerror(errno)};

  ServerWatch watch(server_name(), kPrintDeadline);
  std::unique_ptr<http_t, HttpClose> http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                                       cupsEncryption(), 1, kConnectTimeoutMs, nullptr));
  if (!http) return {kExitNoDestination, "cannot reach the print server " + server_name()};
  httpSetTimeout(http.get(), kWaitLimitSeconds, server_silent, &watch);

  const auto destination = printer ? std::optional(split_destination(*printer)) : std::nullopt;
  cups_dest_t* dest =
      destination ? cupsGetNamedDest(http.get(), destination->queue.c_str(),
                                     destination->instance ? destination->instance->c_str() : nullptr)
                  : cupsGetNamedDest(http.get(), nullptr, nullptr);
  if (!dest) {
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

  // A queue of the server takes the document in one request; only a destination the server does
  // not hold (a printer found on the network) needs the destination API, which sets it up first.
  if (const auto printed = print_on_queue(http.get(), dest, title, options, fileno(file.get()))) {
    if (!accepted(*printed)) return {kExitRefused, last_cups_error("the printer refused the job")};
    return {};
  }
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) return {kExitBadFile, "cannot read " + path};

  cups_dinfo_t* info = cupsCopyDestInfo(http.get(), dest);
  if (!info) return {kExitNoDestination, last_cups_error("cannot query the printer")};
  std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t*)> info_owner(info, cupsFreeDestInfo);

  int job_id = 0;
  const ipp_status_t created =
      cupsCreateDestJob(http.get(), dest, info, &job_id, title.c_str(), options.count, options.list);
  if (!accepted(created)) return {kExitRefused, last_cups_error("the printer refused the job")};

  // From here a failure cancels the job, so no half-sent document stays queued.
  const auto cancel = [&](std::string message) {
    cupsCancelDestJob(http.get(), dest, job_id);
    return SubmitResult{kExitRefused, std::move(message)};
  };
  if (cupsStartDestDocument(http.get(), dest, info, job_id, title.c_str(), CUPS_FORMAT_PDF, 0, nullptr, 1) !=
      HTTP_STATUS_CONTINUE) {
    return cancel(last_cups_error("cannot start the document"));
  }
  char buffer[65536];
  std::optional<std::string> failure;
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    if (n > 0 && cupsWriteRequestData(http.get(), buffer, n) != HTTP_STATUS_CONTINUE) {
      failure = last_cups_error("cannot send the document");
      break;
    }
    if (n < sizeof buffer) {
      if (std::ferror(file.get())) failure = "cannot read " + path;
      break;
    }
  }
  const ipp_status_t finished = cupsFinishDestDocument(http.get(), dest, info);
  if (failure) return cancel(*failure);
  if (!accepted(finished)) return cancel(last_cups_error("the printer refused the document"));
  return {};
}

}  // namespace vantrel::engine
