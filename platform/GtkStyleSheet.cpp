/*
 * Collects CSS text per key and loads it, with the base rules in front, into one provider for the
 * default screen. SetStyleRules and RemoveStyleRules change the map, then Reload builds the whole
 * sheet again.
 */
#include "GtkStyleSheet.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <map>

namespace Varnoth::Platform {

namespace {

// Controls are placed at exact sizes, often smaller than the theme's minimum: no minimum sizes,
// little padding.
constexpr const char* kBaseRules =
    ".varnoth-tool button { min-height: 0; min-width: 0; padding: 0 4px; }\n"
    ".varnoth-tool notebook tab { min-height: 0; padding: 2px 8px; }\n"
    ".varnoth-tool notebook header { padding: 0; }\n"
    ".varnoth-tool textview text { color: black; }\n";

std::map<std::string, std::string>& Rules() {
  static std::map<std::string, std::string> rules;
  return rules;
}

// The provider is made on the first call and reused. Loading replaces everything it held, so all
// entries are joined every time, in key order.
void Reload() {
  static GtkCssProvider* provider = nullptr;
  if (provider == nullptr) {
    provider = gtk_css_provider_new();
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  std::string css = kBaseRules;
  for (const auto& [key, rules] : Rules()) css += rules;
  GError* error = nullptr;
  if (!gtk_css_provider_load_from_data(provider, css.c_str(), -1, &error)) {
    std::fprintf(stderr, "Tool windows: style sheet refused: %s\n", error->message);
    g_error_free(error);
  }
}

}  // namespace

void SetStyleRules(const std::string& key, const std::string& rules) {
  Rules()[key] = rules;
  Reload();
}

void RemoveStyleRules(const std::string& key) {
  // An unknown key changes nothing, so the reload is skipped.
  if (Rules().erase(key) != 0) Reload();
}

}  // namespace Varnoth::Platform
