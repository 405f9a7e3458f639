#pragma once
// What every back end's application object does the same way: creating a
// form into its variable, and running an event handler under the error display.
#include <exception>
#include <new>
#include <utility>

#include "platform/runtime/text/exceptions.h"

namespace forms {

// Creates a form of class T into `reference`: the variable is set before the
// constructor runs (so the form's own code may already use it) and cleared
// again if construction or loading its description fails. The loaded form
// goes to `adopt`.
template <class T, class Adopt>
void CreateFormInto(T*& reference, Adopt&& adopt) {
  void* memory = ::operator new(sizeof(T));
  reference = static_cast<T*>(memory);
  T* form;
  try {
    form = new (memory) T();
  } catch (...) {
    ::operator delete(memory);
    reference = nullptr;
    throw;
  }
  try {
    form->LoadDescription();
  } catch (...) {
    reference = nullptr;
    delete form;
    throw;
  }
  std::forward<Adopt>(adopt)(form);
}

// Runs one event handler; an error that leaves it goes to `show`, the error display.
template <class Handler, class Show>
void RunShowingErrors(Handler&& handler, Show&& show) {
  try {
    std::forward<Handler>(handler)();
  } catch (const runtime::Exception& e) {
    show(e);
  } catch (const std::bad_alloc&) {
    show(runtime::Exception("Out of memory"));
  } catch (const std::exception& e) {
    show(runtime::Exception(e.what()));
  }
}

}  // namespace forms
