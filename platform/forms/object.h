#pragma once
// The base of every object that can send an event: forms and controls, on
// every back end. A type of the forms layer's own, whatever the toolkit.
namespace forms {

class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
};

}  // namespace forms
