#include "ipp_proxy.h"

#include "loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <list>
#include <stdexcept>
#include <vector>

namespace vantrel::testing {
namespace {

// The job-name attribute as a job-creating request encodes it: name tag, name length, name.
const std::string kJobNameAttribute = std::string("\x42\x00\x08", 3) + "job-name";
// Picks the first request that sends a document, when Request::document is asked.
const std::string kLastDocumentAttribute = std::string("\x22\x00\x0d", 3) + "last-document";

// A fresh connection to the real server for each client; -1 when it cannot connect.
int connect_to(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

bool send_all(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // MSG_NOSIGNAL makes a closed peer fail the send instead of raising SIGPIPE; the caller then
    // drops the link.
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

struct Link {
  int client = -1, server = -1;
  std::string client_tail;    // the last bytes from the client, for a name split between reads
  bool job_request = false;   // the client has sent the request picked
  bool swallowing = false;    // nothing more from the client reaches the server
  bool stalled = false;       // nothing more from the client is read
  std::string answer;         // the server's answer to it, gathered until it can be judged
  bool judged = false;        // what follows passes as it comes (or, held, not at all)
  bool holding = false;
};

int port_of(const std::string& server) {
  const auto colon = server.rfind(':');
  if (server.substr(0, colon) != "127.0.0.1") throw std::invalid_argument("the server must be on 127.0.0.1");
  return std::stoi(server.substr(colon + 1));
}

}  // namespace

IppProxy::IppProxy(const std::string& server, Answer answer, Request request, std::chrono::seconds lifetime)
    : server_port_(port_of(server)),
      answer_(answer),
      marker_(request == Request::job ? kJobNameAttribute : kLastDocumentAttribute),
      listening_(lifetime, [this](int listener, int stop, Deadline until) { serve(listener, stop, until); }) {}

void IppProxy::serve(int listener, int stop, Deadline until) {
  std::list<Link> links;
  const auto drop = [](Link& link) {
    close(link.client);
    close(link.server);
  };
  bool listening = true;
  for (;;) {
    std::vector<pollfd> fds = {{stop, POLLIN, 0}};
    if (listening) fds.push_back({listener, POLLIN, 0});
    const std::size_t first_link = fds.size();
    for (const auto& link : links) {
      // A stalled client gets fd -1, which poll skips, so its bytes stay unread while the slot
      // keeps each link's two entries at i and i + 1.
      fds.push_back({link.stalled ? -1 : link.client, POLLIN, 0});
      fds.push_back({link.server, POLLIN, 0});
    }
    if (!next_turn(fds, until)) break;
    if (listening && fds[1].revents & POLLIN) {
      const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = client >= 0 ? connect_to(server_port_) : -1;
      // A client whose server connection fails is closed at once.
      if (server >= 0) links.push_back({client, server});
      else if (client >= 0) close(client);
    }
    bool die = false;
    std::size_t i = first_link;
    // A link accepted this turn sits at the end with no poll entries, so the bound on i stops
    // before it.
    for (auto it = links.begin(); it != links.end() && i < fds.size(); i += 2) {
      Link& link = *it;
      char buffer[65536];
      bool gone = false;
      if (fds[i].revents) {  // from the client
        const ssize_t n = read(link.client, buffer, sizeof buffer);
        if (n <= 0) {
          gone = true;
        } else {
          const std::string data(buffer, static_cast<std::size_t>(n));
          link.client_tail += data;
          // The search runs on the kept tail plus the new bytes, so a marker split across two
          // reads is still found.
          if (!acted_ && link.client_tail.find(marker_) != std::string::npos) {
            link.job_request = true;
            if (answer_ == Answer::swallow) link.swallowing = link.holding = acted_ = true;
            if (answer_ == Answer::stall) link.stalled = link.swallowing = link.holding = acted_ = true;
          }
          // Only the last marker-sized bytes are kept, enough to hold any part of a marker cut off
          // by a read.
          if (link.client_tail.size() > marker_.size()) link.client_tail.erase(0, link.client_tail.size() - marker_.size());
          if (!link.swallowing) gone = !send_all(link.server, data);
        }
      }
      if (!gone && fds[i + 1].revents) {  // from the server
        const ssize_t n = read(link.server, buffer, sizeof buffer);
        if (n <= 0) {
          gone = true;
        } else if (link.holding) {
          // held for good: the client never hears it
        } else if (!link.job_request || link.judged) {
          // Before the picked request, or once its answer is judged, the server's bytes pass as
          // they come.
          gone = !send_all(link.client, std::string(buffer, static_cast<std::size_t>(n)));
        } else {
          link.answer.append(buffer, static_cast<std::size_t>(n));
          // An interim "100 Continue" passes; the final answer's head is judged.
          for (;;) {
            const auto head_end = link.answer.find("\r\n\r\n");
            // Without a complete head the bytes wait for the next read, the link still unjudged.
            if (head_end == std::string::npos) break;
            if (link.answer.starts_with("HTTP/1.1 100")) {
              gone = !send_all(link.client, link.answer.substr(0, head_end + 4));
              link.answer.erase(0, head_end + 4);
              continue;
            }
            // For hold, die and report acted_ is set here, once the server's final head has come.
            acted_ = true;
            if (answer_ == Answer::hold) {
              link.holding = true;
              link.answer.clear();
            } else if (answer_ == Answer::die) {
              // Links are dropped after this pass, so every connection ends this turn.
              die = true;
            } else {
              // The IPP answer begins with its version, then its status: after a chunk's size line
              // when the body is chunked.
              std::size_t body = head_end + 4;
              if (link.answer.substr(0, head_end).find("chunked") != std::string::npos) {
                const auto line_end = link.answer.find("\r\n", body);
                // An incomplete chunk size line also waits for more bytes.
                if (line_end == std::string::npos) break;
                body = line_end + 2;
              }
              if (link.answer.size() < body + 4) break;
              // The two status bytes follow the two version bytes; status 0, successful-ok,
              // becomes 1, successful-ok-ignored-or-substituted-attributes, and any other status
              // passes unchanged.
              if (link.answer[body + 2] == 0 && link.answer[body + 3] == 0) link.answer[body + 3] = 1;
              gone = !send_all(link.client, link.answer);
              link.answer.clear();
            }
            // Reached only once a decision is made; the earlier breaks leave the link unjudged so
            // the answer keeps being gathered.
            link.judged = true;
            break;
          }
        }
      }
      if (gone) {
        drop(link);
        it = links.erase(it);
      } else {
        ++it;
      }
    }
    // Dying closes every link and the listener; later turns poll only the stop pipe until stop or
    // the deadline.
    if (die) {
      for (auto& link : links) drop(link);
      links.clear();
      close(listener);
      listener = -1;
      listening = false;
    }
  }
  for (auto& link : links) drop(link);
  // The listener is closed here unless dying already closed it.
  if (listener >= 0) close(listener);
}

}  // namespace vantrel::testing
