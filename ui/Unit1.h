#pragma once
// The main window: a prompt, the entry field for the radius, the compute
// button and the end button.
#include "calc/sphere.h"
#include "platform/forms/form.h"

using forms::TButton;
using forms::TEdit;
using forms::TLabel;
using forms::TObject;

class TForm1 : public forms::TForm {
 public:  // published: bound by name from the form description
  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;
  TLabel* Label1 = nullptr;
  TButton* Button2 = nullptr;
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

 public:
  std::string ClassName() const override { return "TForm1"; }
  const forms::PublishedTable& Published() const override;
};

// The one main window, owned by the application object.
extern TForm1* Form1;

// Radius, volume and surface area of the last computation, zero at start.
extern calc::SphereVariables Sphere;
