#pragma once
// What a form class publishes for its description to bind to: its control
// fields, found by name and class, and its event handlers, found by name.
// Toolkit-neutral: controls are bound as the TObject every back end's controls are.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/object.h"

namespace forms {

class FormCore;

struct PublishedField {
  std::string name;
  std::string className;
  std::function<void(FormCore&, TObject*)> assign;
};
struct PublishedMethod {
  std::string name;
  std::function<void(FormCore&, TObject* sender)> call;
};
struct PublishedTable {
  std::vector<PublishedField> fields;
  std::vector<PublishedMethod> methods;
};

// Binds a control field of form class F: Field(&TForm1::Edit1, "Edit1", "TEdit").
template <class F, class Control>
PublishedField Field(Control* F::*member, std::string name, std::string className) {
  return {std::move(name), std::move(className), [member](FormCore& form, TObject* control) {
            static_cast<F&>(form).*member = static_cast<Control*>(control);
          }};
}
// Binds an event handler of form class F.
template <class F>
PublishedMethod Method(void (F::*method)(TObject*), std::string name) {
  return {std::move(name), [method](FormCore& form, TObject* sender) { (static_cast<F&>(form).*method)(sender); }};
}

}  // namespace forms
