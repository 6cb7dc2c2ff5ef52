/*
 * Shows a PDF in a scrolling window: a drawing area inside a scrolled window is sized to the
 * height of every page fitted to its width, and each redraw paints only the pages that cross the
 * clip. The Viewer holds the document and its page count, and the handlers read it through the
 * pointer they were connected with. Escape, Ctrl+W or Ctrl+Q close the window, which ends the main
 * loop.
 */
#include <gtk/gtk.h>

#include <algorithm>

#include "gtk_common.h"
#include "windows.h"

namespace vantrel::engine {
namespace {

constexpr double kGapPx = 12.0;  // around and between pages

struct Viewer {
  PopplerDocument* document;
  int pages;
};

// Fits the page's width between two gaps: at a width of 820 and a 595-point page, (820 - 24) / 595
// is about 1.34. Both terms are at least 1, so a tiny window or a zero-width page never gives a
// zero scale or a division by zero.
double scale_for(PopplerPage* page, int width) {
  double w = 0, h = 0;
  poppler_page_get_size(page, &w, &h);
  return std::max(1.0, width - 2 * kGapPx) / std::max(w, 1.0);
}

// Total height of all pages at the width given; the drawing area asks for it so the window scrolls.
int content_height(const Viewer& v, int width) {
  double total = kGapPx;
  for (int i = 0; i < v.pages; ++i) {
    PopplerPage* page = poppler_document_get_page(v.document, i);
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    total += h * scale_for(page, width) + kGapPx;
    g_object_unref(page);
  }
  return static_cast<int>(total + 0.5);
}

void on_size_allocate(GtkWidget* area, GdkRectangle* allocation, gpointer data) {
  const int wanted = content_height(*static_cast<Viewer*>(data), allocation->width);
  int current = 0;
  gtk_widget_get_size_request(area, nullptr, &current);
  // Only a changed height is requested, so an allocation that already fits does not queue another
  // layout.
  if (current != wanted) gtk_widget_set_size_request(area, -1, wanted);
}

gboolean on_draw(GtkWidget* area, cairo_t* cr, gpointer data) {
  const auto& v = *static_cast<Viewer*>(data);
  const int width = gtk_widget_get_allocated_width(area);
  double clip_top = 0, clip_bottom = 0, x1 = 0, x2 = 0;
  cairo_clip_extents(cr, &x1, &clip_top, &x2, &clip_bottom);

  cairo_set_source_rgb(cr, 0.35, 0.35, 0.38);
  cairo_paint(cr);
  double y = kGapPx;
  // Stops once a page would start below the clip and skips pages wholly above it, while each
  // page's height still advances y.
  for (int i = 0; i < v.pages && y < clip_bottom; ++i) {
    PopplerPage* page = poppler_document_get_page(v.document, i);
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    const double scale = scale_for(page, width);
    if (y + h * scale >= clip_top) {
      cairo_save(cr);
      cairo_translate(cr, kGapPx, y);
      cairo_scale(cr, scale, scale);
      // Paper white under the page, so areas the page leaves unpainted do not show the grey
      // background.
      cairo_rectangle(cr, 0, 0, w, h);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill(cr);
      poppler_page_render(page, cr);
      cairo_restore(cr);
    }
    y += h * scale + kGapPx;
    g_object_unref(page);
  }
  return TRUE;
}

gboolean on_key(GtkWidget* window, GdkEventKey* event, gpointer) {
  const bool ctrl = (event->state & GDK_CONTROL_MASK) != 0;
  if (event->keyval == GDK_KEY_Escape || (ctrl && (event->keyval == GDK_KEY_w || event->keyval == GDK_KEY_q))) {
    gtk_widget_destroy(window);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int run_viewer(const std::string& path) {
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "cannot open a window: no display\n");
    return kExitNoDisplay;
  }
  auto document = open_pdf_document(path);
  if (!document) return kExitBadFile;
  // Lives on this stack while gtk_main runs, which is as long as the handlers use its address.
  Viewer viewer{document.get(), poppler_document_get_n_pages(document.get())};

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), file_name_of(path).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), 820, 1000);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(scrolled), area);
  gtk_container_add(GTK_CONTAINER(window), scrolled);

  g_signal_connect(area, "draw", G_CALLBACK(on_draw), &viewer);
  g_signal_connect(area, "size-allocate", G_CALLBACK(on_size_allocate), &viewer);
  g_signal_connect(window, "key-press-event", G_CALLBACK(on_key), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return kExitOk;
}

}  // namespace vantrel::engine
