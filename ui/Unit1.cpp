#include "ui/Unit1.h"

#include "platform/forms/application.h"
#include "platform/forms/message_box.h"

TForm1* Form1 = nullptr;
calc::SphereVariables Sphere;

namespace {

// The computation's results go to the simple message box, one after the other.
class MessageDialogs : public calc::MessageBoxes {
 public:
  void ShowMessage(const runtime::Cp1250String& text) override { forms::ShowMessage(text); }
};

}  // namespace

const forms::PublishedTable& TForm1::Published() const {
  static const forms::PublishedTable table = {
      {
          forms::Field(&TForm1::Edit1, "Edit1", "TEdit"),
          forms::Field(&TForm1::Button1, "Button1", "TButton"),
          forms::Field(&TForm1::Label1, "Label1", "TLabel"),
          forms::Field(&TForm1::Button2, "Button2", "TButton"),
      },
      {
          forms::Method(&TForm1::Button1Click, "Button1Click"),
          forms::Method(&TForm1::Button2Click, "Button2Click"),
      },
  };
  return table;
}

// Computes the sphere for the radius typed in; errors go to the error display.
void TForm1::Button1Click(forms::TObject* /*Sender*/) {
  MessageDialogs boxes;
  calc::ComputeSphere(Edit1->Text(), forms::Application->DecimalSeparator(), Sphere, boxes);
}

// Ends the program, through the main window.
void TForm1::Button2Click(forms::TObject* /*Sender*/) { Form1->Close(); }
