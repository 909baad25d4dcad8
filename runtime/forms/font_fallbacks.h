// Faces to use where a layout's face is not installed, best first. Each backend asks its
// font system for these in turn.
#pragma once

#include <span>
#include <string_view>

namespace rt::forms {

struct FontFallback {
  std::string_view face;
  std::span<const std::string_view> replacements;
};

inline constexpr std::string_view kScriptReplacements[] = {
    "URW Chancery L", "Z003", "TeX Gyre Chorus", "Monotype Corsiva", "Segoe Script",
    "Comic Sans MS"};
inline constexpr std::string_view kSansReplacements[] = {
    "Microsoft Sans Serif", "Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans",
    "Tahoma", "Arial"};

inline constexpr FontFallback kFontFallbacks[] = {
    {"Matura MT Script Capitals", kScriptReplacements},
    {"MS Sans Serif", kSansReplacements},
};

}  // namespace rt::forms
