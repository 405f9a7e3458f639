#pragma once
// The one failure of loading a form description; no toolkit.
#include "platform/runtime/text/exceptions.h"

namespace forms {

// A description that cannot be loaded; the message (UTF-8) names the
// resource, the line where there is one, and the object, property or name at
// fault. Ex: "TFORM1 line 3: TForm1 has no property Foo".
class FormError : public runtime::Exception {
 public:
  using Exception::Exception;
};

}  // namespace forms
