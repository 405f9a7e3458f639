#pragma once
// The main window: a prompt, the entry field for the radius, the compute
// button and the end button.
#include "calc/sphere.h"
#include "platform/forms/form.h"

class TForm1 : public forms::TForm {
 public:  // published: bound by name from the form description
  forms::TEdit* Edit1 = nullptr;
  forms::TButton* Button1 = nullptr;
  forms::TLabel* Label1 = nullptr;
  forms::TButton* Button2 = nullptr;
  void Button1Click(forms::TObject* Sender);
  void Button2Click(forms::TObject* Sender);

 public:
  std::string ClassName() const override { return "TForm1"; }
  const forms::PublishedTable& Published() const override;
};

// The one main window, owned by the application object.
extern TForm1* Form1;

// Radius, volume and surface area of the last computation, zero at start.
extern calc::SphereVariables Sphere;
