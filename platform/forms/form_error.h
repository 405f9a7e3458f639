#pragma once
// The one failure of loading a form description; no toolkit.
#include "platform/forms/startup.h"

namespace forms {

// A description that cannot be loaded; the message names the resource, the
// line where there is one, and the object, property or name at fault.
class FormError : public StartupError {
 public:
  using StartupError::StartupError;
};

}  // namespace forms
