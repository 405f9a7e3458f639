/*
 * Carries a form from its embedded description to a bound, clickable window. LoadForm() parses the
 * text, checks it against the names in the form's published table and hands the result to the
 * form's Build(). The helpers below turn the checked settings into kinds, tab order, bindings and
 * fonts. Fields and handlers travel as indexes into the published table, so its order must not
 * change between check and binding.
 */
#include "platform/forms/form_core.h"

#include <algorithm>
#include <cctype>

#include "platform/forms/application.h"
#include "platform/forms/embedded.h"
#include "platform/forms/form_description.h"
#include "platform/forms/layout.h"

namespace forms {
namespace {

// The checks see the published names only.
std::vector<detail::PublishedName> FieldNames(const PublishedTable& published) {
  std::vector<detail::PublishedName> names;
  // Same order as the table: the check returns positions in this list, and Bind() uses them on the
  // table itself.
  for (const PublishedField& f : published.fields) names.push_back({f.name, f.className});
  return names;
}
std::vector<detail::PublishedName> MethodNames(const PublishedTable& published) {
  std::vector<detail::PublishedName> names;
  for (const PublishedMethod& m : published.methods) names.push_back({m.name, {}});
  return names;
}

}  // namespace

void FormCore::LoadDescription() {
  std::string resource = ClassName();
  // The cast to unsigned char matters: toupper is undefined for negative values other than EOF.
  for (char& c : resource) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto text = FindEmbedded(resource);
  if (!text) throw FormError(resource + ": no form description resource");
  LoadForm(*this, resource, *text);
}

void FormCore::Close() {
  if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  } else {
    HideWindow();
  }
}

void LoadForm(FormCore& form, std::string_view resource, std::string_view text) {
  const detail::DescriptionObject root = detail::ParseDescription(resource, text);
  const PublishedTable& published = form.Published();
  // Both steps that can reject the description finish before Build() is entered.
  form.Build(detail::CheckDescription(resource, root, form.ClassName(), FieldNames(published), MethodNames(published)));
}

ControlKind KindOf(const detail::ControlSettings& control) {
  if (control.className == "TLabel") return ControlKind::Label;
  if (control.className == "TEdit") return ControlKind::Edit;
  // CheckControl() admits three classes only, so what is left is a TButton.
  return ControlKind::Button;
}

const std::string& ShownText(const detail::ControlSettings& control) {
  return KindOf(control) == ControlKind::Edit ? control.text : control.caption;
}

std::vector<std::size_t> TabOrder(const std::vector<detail::ControlSettings>& controls) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (KindOf(controls[i]) != ControlKind::Label) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int x = controls[a].tabOrder, y = controls[b].tabOrder;
    // A negative TabOrder means none was given and sorts last; the stable sort keeps equals in
    // creation order. Ex: entries with -1, 2, 0 come out as 0, 2, -1.
    return x >= 0 && (y < 0 || x < y);
  });
  return order;
}

const PublishedMethod* Bind(FormCore& form, const detail::ControlSettings& settings, TObject& control) {
  const PublishedTable& published = form.Published();
  if (settings.field >= 0) published.fields.at(static_cast<std::size_t>(settings.field)).assign(form, &control);
  // The pointer leads into the published table, which must therefore outlive its use.
  return settings.onClick >= 0 ? &published.methods.at(static_cast<std::size_t>(settings.onClick)) : nullptr;
}

void Click(FormCore& form, const PublishedMethod& handler, TObject& sender) {
  if (Application != nullptr) {
    // The lambda holds references to this call's parameters, so it must run before Click()
    // returns.
    Application->Dispatch([&] { handler.call(form, &sender); });
  } else {
    handler.call(form, &sender);
  }
}

int DesignedFontHeight(const detail::FormSettings& settings) {
  return settings.fontHeight != 0 ? settings.fontHeight : kDefaultFontHeight;
}

int FontHeightFor(const detail::FormSettings& settings, int dpi) {
  // PixelsPerInch plays no part here, since the default height is designed at 96 dpi whatever the
  // description says.
  if (settings.fontHeight == 0) return FontHeightAt(kDefaultFontHeight, dpi, kDefaultFontDpi);
  return FontHeightAt(settings.fontHeight, dpi, settings.pixelsPerInch);
}

FontStyle StyleOf(const detail::FormSettings& settings) {
  const auto has = [&](const char* style) {
    return std::find(settings.fontStyle.begin(), settings.fontStyle.end(), style) != settings.fontStyle.end();
  };
  return {has("fsBold"), has("fsItalic"), has("fsUnderline"), has("fsStrikeOut")};
}

}  // namespace forms
