/*
 * Trims each context menu of the view down to a fixed set of text-editing, spelling and inspection
 * entries. On the context-menu signal the handler takes all entries out, appends back only those
 * whose stock action kept() accepts, and rebuilds separators so none leads, trails or doubles.
 * When logging was asked for at attach time, it logs what was offered and what was left out. A
 * menu left with nothing is not shown.
 */
#include "context_menu.h"

#include <string>
#include <vector>

namespace vantrel {
namespace {

// Any action not listed here is dropped from the menu, including entries that carry no stock
// action.
bool kept(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    // Offered by WebKit only when the view's developer tools are on.
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
      return true;
    default:
      return false;
  }
}

// Falls back to the enum's number when the value has no registered nick; the enum class is
// referenced only for the lookup.
std::string action_name(WebKitContextMenuAction action) {
  GEnumClass* actions = G_ENUM_CLASS(g_type_class_ref(WEBKIT_TYPE_CONTEXT_MENU_ACTION));
  const GEnumValue* value = g_enum_get_value(actions, action);
  std::string name = value ? value->value_nick : std::to_string(action);
  g_type_class_unref(actions);
  return name;
}

// Returns "none" for an empty list, so the log line always names something.
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer log) {
  std::vector<std::string> offered, left_out;
  // Kept entries, with a separator between groups only where both sides keep something.
  GList* items = g_list_copy_deep(webkit_context_menu_get_items(menu), [](gconstpointer item, gpointer) {
    return g_object_ref(const_cast<gpointer>(item));
  }, nullptr);
  webkit_context_menu_remove_all(menu);
  bool separator_due = false;
  for (GList* l = items; l; l = l->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(l->data);
    if (webkit_context_menu_item_is_separator(item)) {
      // A separator is only remembered, and only after something was kept; it is appended before
      // the next kept entry. So [Copy, sep, Reload, sep, Paste] gives Copy, sep, Paste, and [Back,
      // sep, Copy] gives just Copy.
      separator_due = webkit_context_menu_get_n_items(menu) > 0;
      continue;
    }
    const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
    if (!kept(action)) {
      left_out.push_back(action_name(action));
      continue;
    }
    if (separator_due) webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
    separator_due = false;
    webkit_context_menu_append(menu, item);
    offered.push_back(action_name(action));
  }
  g_list_free_full(items, g_object_unref);
  if (log) {
    g_message("context menu over %s: offered %s; left out %s",
              webkit_hit_test_result_context_is_editable(hit) ? "a text field" : "the page", joined(offered).c_str(),
              joined(left_out).c_str());
  }
  // TRUE shows no menu at all: nothing was left to offer.
  return offered.empty();
}

}  // namespace

void attach_context_menu(WebKitWebView* view, bool log) {
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), GINT_TO_POINTER(log ? 1 : 0));
}

}  // namespace vantrel
