#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine_args.h"
#include "gtk_common.h"
#include "windows.h"

namespace vantrel::engine {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// Test builds can force the page-by-page path on a printer that takes PDF, so it is tested too.
bool rendering_forced() {
#ifdef VANTREL_TEST_HOOKS
  const char* value = std::getenv("VANTREL_TEST_ENGINE_RENDER");
  return value && std::string(value) == "1";
#else
  return false;
#endif
}

GObjectPtr<GtkPageSetup> page_setup_for(const Paper& paper) {
  GtkPaperSize* size = paper.a4 ? gtk_paper_size_new(GTK_PAPER_NAME_A4)
                                : gtk_paper_size_new_custom("vantrel-page",
                                                            (std::to_string(paper.width_mm) + " x " +
                                                             std::to_string(paper.height_mm) + " mm")
                                                                .c_str(),
                                                            double(paper.width_mm), double(paper.height_mm),
                                                            GTK_UNIT_MM);
  GtkPageSetup* setup = gtk_page_setup_new();
  gtk_page_setup_set_paper_size(setup, size);
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  for (auto set : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin, gtk_page_setup_set_left_margin,
                   gtk_page_setup_set_right_margin}) {
    set(setup, 0.0, GTK_UNIT_MM);
  }
  gtk_paper_size_free(size);
  return GObjectPtr<GtkPageSetup>(setup);
}

// 100 %, portrait, and the CUPS option that stops its filters from fitting the page.
void keep_unscaled(GtkPrintSettings* settings) {
  gtk_print_settings_set_scale(settings, 100.0);
  gtk_print_settings_set_orientation(settings, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_print_settings_set(settings, "cups-print-scaling", "none");
}

// The dialog opens at the engine's job options (one copy, alone on its sheet, every page, one-sided,
// in order, no banner sheets), in the settings through which the dialog shows them, whatever the
// queue's defaults: "Print" as it opens prints the page as composed.
void open_as_composed(GtkPrintSettings* settings, const Paper& paper) {
  for (const auto& [name, value] : cups_job_options(paper)) {
    // A driver's own option of that name opens at it too; the paper and the sides the dialog keeps
    // in settings of its own.
    if (name != "media" && name != "sides") gtk_print_settings_set(settings, ("cups-" + name).c_str(), value.c_str());
    if (name == "copies") gtk_print_settings_set_n_copies(settings, std::stoi(value));
    if (name == "number-up") gtk_print_settings_set_number_up(settings, std::stoi(value));
    if (name == "page-set" && value == "all") gtk_print_settings_set_page_set(settings, GTK_PAGE_SET_ALL);
    if (name == "page-ranges") gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_ALL);
    if (name == "OutputOrder") gtk_print_settings_set_reverse(settings, value == "Reverse");
    if (name == "sides" && value == "one-sided") gtk_print_settings_set_duplex(settings, GTK_PRINT_DUPLEX_SIMPLEX);
    if (name == "job-sheets") {
      const auto comma = value.find(',');
      gtk_print_settings_set(settings, "cover-before", value.substr(0, comma).c_str());
      gtk_print_settings_set(settings, "cover-after", value.substr(comma + 1).c_str());
    }
  }
}

// A queue applies its own defaults to whatever a job leaves out, and GTK leaves out much of what the
// dialog shows at its plain value (one copy, every page, in order) and all that it does not show. The
// job names each of the engine's options: as the user chose it in the dialog, else as composed.
void name_every_page_option(GtkPrintSettings* settings, const Paper& paper) {
  const int copies = std::max(1, gtk_print_settings_get_n_copies(settings));
  const int per_sheet = std::max(1, gtk_print_settings_get_number_up(settings));
  gtk_print_settings_set(settings, "cups-copies", std::to_string(copies).c_str());
  gtk_print_settings_set(settings, "cups-number-up", std::to_string(per_sheet).c_str());
  for (const auto& [name, value] : cups_job_options(paper)) {
    const std::string key = "cups-" + name;
    if (gtk_print_settings_has_key(settings, key.c_str())) continue;  // the dialog's
    if (name == "media") continue;                                     // the paper is the dialog's page setup
    if (name == "sides" && gtk_print_settings_has_key(settings, "cups-Duplex")) continue;  // the driver's name for it
    if (name == "page-ranges" && gtk_print_settings_get_print_pages(settings) != GTK_PRINT_PAGES_ALL) continue;
    // GTK names even or odd pages and a reversed order itself, as the job is made, over these.
    gtk_print_settings_set(settings, key.c_str(), value.c_str());
  }
}

struct Sent {
  GMainLoop* loop;
  bool ok = false;
};

void on_job_sent(GtkPrintJob*, gpointer data, const GError* error) {
  auto* sent = static_cast<Sent*>(data);
  sent->ok = error == nullptr;
  if (error) std::fprintf(stderr, "%sthe print job failed: %s\n", kEngineMessagePrefix, error->message);
  g_main_loop_quit(sent->loop);
}

int send_file(GtkPrinter* printer, GtkPrintSettings* settings, GtkPageSetup* setup, const std::string& path,
              const std::string& title) {
  GObjectPtr<GtkPrintJob> job(gtk_print_job_new(title.c_str(), printer, settings, setup));
  GError* error = nullptr;
  if (!gtk_print_job_set_source_file(job.get(), path.c_str(), &error)) {
    std::fprintf(stderr, "%scannot print %s: %s\n", kEngineMessagePrefix, path.c_str(), error->message);
    g_error_free(error);
    return kExitBadFile;
  }
  Sent sent{g_main_loop_new(nullptr, FALSE)};
  gtk_print_job_send(job.get(), on_job_sent, &sent, nullptr);
  g_main_loop_run(sent.loop);
  g_main_loop_unref(sent.loop);
  return sent.ok ? kExitOk : kExitRefused;
}

void draw_page(GtkPrintOperation*, GtkPrintContext* context, int index, gpointer data) {
  auto* document = static_cast<PopplerDocument*>(data);
  PopplerPage* page = poppler_document_get_page(document, index);
  cairo_t* cr = gtk_print_context_get_cairo_context(context);
  // The context is in millimetres from the paper's corner (full page); the PDF is in points.
  cairo_scale(cr, 1.0 / kPointsPerMm, 1.0 / kPointsPerMm);
  poppler_page_render_for_printing(page, cr);
  g_object_unref(page);
}

// For printers that do not take PDF: each page drawn at 100 % from the paper's corner, so GTK does
// not move the origin by the printer's margins.
int render_pages(GtkPrintSettings* settings, GtkPageSetup* setup, PopplerDocument* document,
                 const std::string& title) {
  GObjectPtr<GtkPrintOperation> op(gtk_print_operation_new());
  gtk_print_operation_set_job_name(op.get(), title.c_str());
  gtk_print_operation_set_print_settings(op.get(), settings);
  gtk_print_operation_set_default_page_setup(op.get(), setup);
  gtk_print_operation_set_use_full_page(op.get(), TRUE);
  gtk_print_operation_set_unit(op.get(), GTK_UNIT_MM);
  gtk_print_operation_set_n_pages(op.get(), poppler_document_get_n_pages(document));
  g_signal_connect(op.get(), "draw-page", G_CALLBACK(draw_page), document);
  GError* error = nullptr;
  const auto result = gtk_print_operation_run(op.get(), GTK_PRINT_OPERATION_ACTION_PRINT, nullptr, &error);
  if (result == GTK_PRINT_OPERATION_RESULT_ERROR) {
    std::fprintf(stderr, "%sthe print job failed: %s\n", kEngineMessagePrefix, error ? error->message : "unknown error");
    g_clear_error(&error);
    return kExitRefused;
  }
  if (result == GTK_PRINT_OPERATION_RESULT_CANCEL) {
    std::fprintf(stderr, "%sthe print job was cancelled before it was sent\n", kEngineMessagePrefix);
    return kExitRefused;
  }
  return kExitOk;
}

}  // namespace

int run_print_dialog(const std::string& path, const Paper& paper) {
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "cannot open a window: no display\n");
    return kExitNoDisplay;
  }
  auto document = open_pdf_document(path);
  if (!document) return kExitBadFile;

  const std::string name = file_name_of(path);
  const std::string title = "Print " + name;
  auto setup = page_setup_for(paper);
  GObjectPtr<GtkPrintSettings> initial(gtk_print_settings_new());
  keep_unscaled(initial.get());
  open_as_composed(initial.get(), paper);
  gtk_print_settings_set_paper_size(initial.get(), gtk_page_setup_get_paper_size(setup.get()));

  GtkWidget* dialog = gtk_print_unix_dialog_new(title.c_str(), nullptr);
  auto* unix_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
  gtk_print_unix_dialog_set_page_setup(unix_dialog, setup.get());
  gtk_print_unix_dialog_set_settings(unix_dialog, initial.get());
  gtk_print_unix_dialog_set_current_page(unix_dialog, 0);
  gtk_print_unix_dialog_set_manual_capabilities(unix_dialog, GtkPrintCapabilities(0));  // no preview button

  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  // Closed, "Cancel" or the window's own close: nothing printed, and the application is told so.
  int code = kExitCancelled;
  if (response == GTK_RESPONSE_OK) {
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(unix_dialog);
    GObjectPtr<GtkPrintSettings> settings(gtk_print_unix_dialog_get_settings(unix_dialog));
    keep_unscaled(settings.get());
    name_every_page_option(settings.get(), paper);
    GtkPageSetup* chosen = gtk_print_unix_dialog_get_page_setup(unix_dialog);
    gtk_widget_hide(dialog);
    if (printer && gtk_printer_accepts_pdf(printer) && !rendering_forced()) {
      code = send_file(printer, settings.get(), chosen, path, name);
    } else {
      if (printer) gtk_print_settings_set_printer(settings.get(), gtk_printer_get_name(printer));
      code = render_pages(settings.get(), chosen, document.get(), name);
    }
    // What the application records with the cheque: the printer chosen here.
    if (code == kExitOk) {
      const char* printed_on = printer ? gtk_printer_get_name(printer) : gtk_print_settings_get_printer(settings.get());
      std::fprintf(stderr, "%s%s\n", kPrintedOnPrefix, printed_on ? printed_on : "the default printer");
    }
  } else {
    std::fprintf(stderr, "%sthe print dialog was closed without printing\n", kEngineMessagePrefix);
  }
  gtk_widget_destroy(dialog);
  return code;
}

}  // namespace vantrel::engine
