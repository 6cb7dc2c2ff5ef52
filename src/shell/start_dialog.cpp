#include <gtk/gtk.h>

#include "dialogs.h"

namespace vantrel {

bool shell_start_dialog(const StartDialog& d) { return run_dialog(nullptr, d); }

bool run_dialog(GtkWindow* parent, const StartDialog& d) {
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, d.question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_NONE, "%s", d.title.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", d.text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), d.title.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  if (d.question) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), d.no.c_str(), GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), d.yes.c_str(), GTK_RESPONSE_ACCEPT);
  } else {
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Close", GTK_RESPONSE_CLOSE);
  }
  // Nothing is done unless the user asks: the safe answer is the one a stray Enter gives.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), d.question ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_CLOSE);
  if (d.answer_when_shown) {
    // Test builds: the answer is given once the dialog is on screen, as a click would.
    const int answer = *d.answer_when_shown ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL;
    g_signal_connect(dialog, "map-event", G_CALLBACK(+[](GtkWidget* w, GdkEvent*, gpointer a) {
                       gtk_dialog_response(GTK_DIALOG(w), GPOINTER_TO_INT(a));
                       return FALSE;
                     }),
                     GINT_TO_POINTER(answer));
  }
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
  return d.question && response == GTK_RESPONSE_ACCEPT;
}

}  // namespace vantrel
