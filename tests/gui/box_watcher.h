#pragma once
// Finds the modal boxes the program opens and dismisses them as a user would.
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <Qt>

#include <vector>

namespace testing_support {

struct SeenBox {
  QString kind;  // "message" for the simple box, "error" for the error display
  QString title;
  QString text;
  bool stopIcon = false;
  bool applicationModal = false;
  bool othersDisabled = false;  // every other visible window of the application
  QRect geometry;               // where it is shown, and its size
};

// While alive, notices every modal box as it is shown, records it and, once its
// loop runs, presses `key` on it (or closes it with the close box when key is 0).
class BoxWatcher : public QObject {
 public:
  explicit BoxWatcher(int key = Qt::Key_Return);
  ~BoxWatcher() override;
  const std::vector<SeenBox>& Boxes() const { return boxes_; }
  QStringList Texts() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int key_;
  std::vector<SeenBox> boxes_;
};

}  // namespace testing_support
