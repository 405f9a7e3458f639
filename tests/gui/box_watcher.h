#pragma once
// Finds the modal boxes a click opens and dismisses them as a user would.
#include <QString>
#include <QTimer>
#include <Qt>

#include <vector>

namespace testing_support {

struct SeenBox {
  QString kind;  // "message" for the simple box, "error" for the error display
  QString title;
  QString text;
  bool stopIcon = false;
  bool applicationModal = false;
};

// While alive, polls every few milliseconds for an open modal box, records it
// and presses `key` on it (or closes it with the close box when key is 0).
class BoxWatcher {
 public:
  explicit BoxWatcher(int key = Qt::Key_Return);
  const std::vector<SeenBox>& Boxes() const { return boxes_; }
  QStringList Texts() const;

 private:
  void Poll();
  int key_;
  QTimer timer_;
  std::vector<SeenBox> boxes_;
};

}  // namespace testing_support
