// Big-paste benchmark (not a test), run by bench/hostile_input.sh: the real
// main window on the offscreen platform; a text of N megabytes is pasted into
// the field with Ctrl+V, then "Vypočti" is clicked. Prints the time until each
// answers (the paste drawn; the error box up) and the peak resident memory.
//   big_paste MEGABYTES [TEXT]   (TEXT, UTF-8, repeated; "7" when not given)
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/forms/application.h"
#include "ui/Unit1.h"

namespace {

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return 2;
  const long megabytes = std::atol(argv[1]);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int appArgc = 1;
  forms::TApplication app(appArgc, argv);
  forms::Application->CreateForm(Form1);
  Form1->show();
  if (!QTest::qWaitForWindowExposed(Form1)) return 1;
  Form1->Edit1->setFocus(Qt::MouseFocusReason);
  const long before = StatusKilobytes("VmRSS:");

  const QString unit = argc == 3 ? QString::fromUtf8(argv[2]) : QString("7");
  const QString pasted = unit.repeated(static_cast<qsizetype>(megabytes) * 1000000 / std::max<qsizetype>(1, unit.toUtf8().size()));
  QGuiApplication::clipboard()->setText(pasted);
  QElapsedTimer timer;
  timer.start();
  QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
  Form1->repaint();
  const qint64 pasteMs = timer.elapsed();
  const long pastePeak = StatusKilobytes("VmHWM:");
  if (Form1->Edit1->WholeText().size() != pasted.size()) return 1;

  qint64 clickMs = -1;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()); box != nullptr && box->isVisible()) {
      if (clickMs < 0) clickMs = timer.elapsed();
      box->accept();
    }
  });
  poll.start(1);
  timer.restart();
  QTest::mouseClick(Form1->Button1, Qt::LeftButton);
  poll.stop();

  std::printf("%ld MB: paste %lld ms (peak RSS %ld MB), click %lld ms (peak RSS %ld MB); %ld MB before the text\n",
              megabytes, static_cast<long long>(pasteMs), pastePeak / 1024, static_cast<long long>(clickMs),
              StatusKilobytes("VmHWM:") / 1024, before / 1024);
  return clickMs < 0 ? 1 : 0;
}
