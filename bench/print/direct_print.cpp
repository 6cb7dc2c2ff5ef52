// A direct print the way the page's "Print Cheque Now" makes it (print_pdf_direct: temporary PDF,
// the embedded engine, CUPS) against `lp -d QUEUE FILE` of the same file, on one queue, one job
// at a time.
//   bench_direct_print QUEUE PDF RUNS
// Prints one line per print: "<direct|lp> <first|warm> <returned ms> <completed ms>", where
// returned is when the call or `lp` came back and completed when CUPS no longer lists the job
// as active (the queue's backend has written its output).
#include <cups/cups.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "process.h"
#include "system_command_bodies.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool queue_idle(const char* queue) {
  cups_job_t* jobs = nullptr;
  int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ACTIVE);
  cupsFreeJobs(active > 0 ? active : 0, jobs);
  return active == 0;
}

bool wait_idle(const char* queue) {
  const auto give_up = Clock::now() + std::chrono::seconds(60);
  while (!queue_idle(queue)) {
    if (Clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s QUEUE PDF RUNS\n", argv[0]);
    return 2;
  }
  const std::string queue = argv[1];
  const std::string pdf = argv[2];
  const int runs = std::atoi(argv[3]);
  std::ifstream in(pdf, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.empty()) {
    std::fprintf(stderr, "cannot read %s\n", pdf.c_str());
    return 2;
  }
  if (!wait_idle(queue.c_str())) {
    std::fprintf(stderr, "the queue %s is not idle: %s\n", queue.c_str(), cupsLastErrorString());
    return 1;
  }

  auto setup = vantrel::printing::system_printing_setup();
  // A failed engine would fall back to the system viewer; that must not open windows here.
  setup.viewer = "true";
  vantrel::printing::SystemCommandBodies bodies(std::move(setup));

  for (int i = 0; i < runs; ++i) {
    const char* when = i == 0 ? "first" : "warm";

    auto start = Clock::now();
    auto answer = bodies.print_pdf_direct(bytes, queue, 210.0, 297.0);
    double returned = ms_since(start);
    if (!answer.ok || answer.text != "Cheque sent directly to printer successfully.") {
      std::fprintf(stderr, "print_pdf_direct: %s\n", answer.text.c_str());
      return 1;
    }
    if (!wait_idle(queue.c_str())) return 1;
    std::printf("direct %s %.2f %.2f\n", when, returned, ms_since(start));

    start = Clock::now();
    auto lp = vantrel::os::run_and_capture({"lp", {"-d", queue, pdf}});
    returned = ms_since(start);
    if (!lp || !lp.value().succeeded()) {
      std::fprintf(stderr, "lp failed: %s\n", lp ? lp.value().err.c_str() : "not started");
      return 1;
    }
    if (!wait_idle(queue.c_str())) return 1;
    std::printf("lp %s %.2f %.2f\n", when, returned, ms_since(start));
    std::fflush(stdout);
  }
  return 0;
}
