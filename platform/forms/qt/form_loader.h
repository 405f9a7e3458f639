#pragma once
// Building Qt forms from checked descriptions (LoadForm, form_core.h, reads
// and checks them first).
#include "platform/forms/form_core.h"

namespace forms {

class TForm;

// Creates the controls into `form`, sets their properties, binds the
// published fields and each OnClick, and lays the form out.
void BuildForm(TForm& form, const detail::CheckedForm& checked);

}  // namespace forms
