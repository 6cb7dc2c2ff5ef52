#include "cups_submit.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vantrel::engine {
namespace {

constexpr int kConnectTimeoutMs = 10'000;
constexpr double kIoTimeoutSeconds = 30.0;

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Giving up at the first timeout turns a stalled server into a failed job.
int give_up(http_t*, void*) { return 0; }

std::string last_cups_error(const char* step) { return std::string(step) + ": " + cupsLastErrorString(); }

std::string base_name(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SubmitResult submit_to_cups(const std::optional<std::string>& printer, const std::string& path, const Paper& paper) {
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rbe"));
  if (!file) return {kExitBadFile, "cannot open " + path + ": " + std::strerror(errno)};

  std::unique_ptr<http_t, HttpClose> http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                                       cupsEncryption(), 1, kConnectTimeoutMs, nullptr));
  if (!http) return {kExitNoDestination, "cannot reach the print server " + std::string(cupsServer())};
  httpSetTimeout(http.get(), kIoTimeoutSeconds, give_up, nullptr);

  const auto destination = printer ? std::optional(split_destination(*printer)) : std::nullopt;
  cups_dest_t* dest =
      destination ? cupsGetNamedDest(http.get(), destination->queue.c_str(),
                                     destination->instance ? destination->instance->c_str() : nullptr)
                  : cupsGetNamedDest(http.get(), nullptr, nullptr);
  if (!dest) {
    return {kExitNoDestination, printer ? "unknown printer " + *printer : std::string("no default printer")};
  }
  std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> dest_owner(dest, [](cups_dest_t* d) { cupsFreeDests(1, d); });
  cups_dinfo_t* info = cupsCopyDestInfo(http.get(), dest);
  if (!info) return {kExitNoDestination, last_cups_error("cannot query the printer")};
  std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t*)> info_owner(info, cupsFreeDestInfo);

  JobOptions destination_options;
  for (int i = 0; i < dest->num_options; ++i) destination_options.emplace_back(dest->options[i].name, dest->options[i].value);
  int num_options = 0;
  cups_option_t* options = nullptr;
  for (const auto& [name, value] : job_options(paper, destination_options)) {
    num_options = cupsAddOption(name.c_str(), value.c_str(), num_options, &options);
  }

  const std::string title = base_name(path);
  int job_id = 0;
  const ipp_status_t created =
      cupsCreateDestJob(http.get(), dest, info, &job_id, title.c_str(), num_options, options);
  cupsFreeOptions(num_options, options);
  if (created != IPP_STATUS_OK) return {kExitRefused, last_cups_error("the printer refused the job")};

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
  if (finished != IPP_STATUS_OK) return cancel(last_cups_error("the printer refused the document"));
  return {};
}

}  // namespace vantrel::engine
