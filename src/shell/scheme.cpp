#include "scheme.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "serving.h"

namespace vantrel {
namespace {

// The page loads and runs only its own files: a script it is made to load from elsewhere could
// call the print commands, and a picture address stored in a template would be fetched at every
// start. The leaf pictures a user picks arrive as data: addresses; the PDFs and the register's
// CSV are blob: addresses the page makes.
constexpr const char* kPagePolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
    "font-src 'self' data:; connect-src 'self' data: blob:; frame-src 'self' blob:; object-src 'self' blob:; "
    "worker-src 'self' blob:; base-uri 'none'; form-action 'none'";

struct Scheme {
  const AssetSource* assets;
  FetchFault fault;
};

bool faulted(const FetchFault& fault, std::string_view uri) {
  if (fault.text.empty() || uri.find(fault.text) == std::string_view::npos) return false;
  std::error_code error;
  return std::filesystem::exists(fault.while_exists, error);
}

void answer(WebKitURISchemeRequest* request, gpointer data) {
  const auto* scheme = static_cast<const Scheme*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (faulted(scheme->fault, uri)) {
    g_message("test hook: the request for %s fails", uri);
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, "the load of %s was cut off", uri);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  ServeOutcome outcome = serve(*scheme->assets, uri);
  for (const auto& key : outcome.misses) g_debug("no page file %s", key.c_str());
  for (const auto& key : outcome.undecodable) g_critical("the page file %s does not decode", key.c_str());
  if (!outcome.file) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no page file for %s", uri);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }

  auto* bytes_owner = new Bytes(std::move(outcome.file->bytes));
  GBytes* bytes = g_bytes_new_with_free_func(bytes_owner->data(), bytes_owner->size(),
                                             [](gpointer p) { delete static_cast<Bytes*>(p); },
                                             bytes_owner);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, outcome.file->content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Every request comes from our own page (navigation elsewhere is refused).
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", std::string(kPageOrigin).c_str());
  soup_message_headers_append(headers, "Content-Security-Policy", kPagePolicy);
  // With headers of our own, WebKit shows the page only these: the type must be among them.
  soup_message_headers_append(headers, "Content-Type", outcome.file->content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_page_scheme(WebKitWebContext* context, const AssetSource* assets, FetchFault fault) {
  const std::string scheme(kPageScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), answer, new Scheme{assets, std::move(fault)},
                                         [](gpointer p) { delete static_cast<Scheme*>(p); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace vantrel
