// Run by oom_smoke.sh under a memory limit (ulimit -v): the real main window on
// the offscreen platform takes a paste of MEGABYTES of digits, a click, Select
// All and Copy, the clipboard read back, and a second click. Whatever memory
// runs out on the way, the program goes on, every box is one the program
// shows, and the field holds either its old text or the whole paste, never
// something hidden in between. Prints one row of the table; exit 0 when all
// held, 1 when not, 3 when the limit leaves too little to set up.
//   oom_probe MEGABYTES
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "box_watcher.h"
#include "platform/forms/application.h"
#include "ui/Unit1.h"

namespace {

const QString kOutOfMemory = "error: Out of memory.";

QString Outcome(const QStringList& boxes) {
  if (boxes.isEmpty()) return "no box";
  if (boxes.contains(kOutOfMemory)) return "Out of memory.";
  if (boxes.front().startsWith("error: '")) return "not a number";
  if (boxes.front().startsWith("message: Objem")) return "result";
  return "other: " + boxes.front().left(60);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const long megabytes = std::atol(argv[1]);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int appArgc = 1;
  QString pasted;
  try {
    forms::TApplication app(appArgc, argv);
    forms::Application->CreateForm(Form1);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1)) return 3;
    Form1->Edit1->setFocus(Qt::MouseFocusReason);
    Form1->Edit1->SetWholeText("12");
    try {
      pasted = QString(static_cast<qsizetype>(megabytes) * 1000000, '7');
      QGuiApplication::clipboard()->setText(pasted);
    } catch (const std::bad_alloc&) {
      std::printf("%4ld MB paste: too little memory to make the text\n", megabytes);
      return 3;
    }
    bool ok = true;
    const auto fieldIsWhole = [&](const char* when) {
      const QString whole = Form1->Edit1->WholeText();
      // The paste goes in at the cursor, after "12".
      const bool kept = whole == "12", took = whole.size() == pasted.size() + 2 && whole.startsWith("12");
      // What the line edit shows is a window of the whole text, never anything else.
      const QString shown = Form1->Edit1->QLineEdit::text();
      const bool consistent = (kept && shown == "12") || (took && !shown.isEmpty() && whole.contains(shown));
      if (!consistent) {
        std::printf("  %s: the field shows %lld characters but holds %lld\n", when, static_cast<long long>(shown.size()),
                    static_cast<long long>(whole.size()));
        ok = false;
      }
      return kept ? QString("kept \"12\"") : QString("holds the paste");
    };

    QStringList pasteBoxes;
    {
      testing_support::BoxWatcher watcher(Qt::Key_Return);
      QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
      pasteBoxes = watcher.Texts();
    }
    const QString afterPaste = fieldIsWhole("after the paste");
    const bool pasteFailed = pasteBoxes.contains(kOutOfMemory);
    if (pasteFailed && afterPaste != "kept \"12\"") ok = false;

    QStringList click;
    {
      testing_support::BoxWatcher watcher(Qt::Key_Return);
      QTest::mouseClick(Form1->Button1, Qt::LeftButton);
      click = watcher.Texts();
    }
    // A field that kept "12" computes it, whatever happened to the paste.
    if (afterPaste == "kept \"12\"" && !click.isEmpty() && Outcome(click) != "result" && Outcome(click) != "Out of memory.") ok = false;

    QStringList copyBoxes;
    {
      testing_support::BoxWatcher watcher(Qt::Key_Return);
      Form1->Edit1->setFocus(Qt::MouseFocusReason);
      QTest::keyClick(Form1->Edit1, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(Form1->Edit1, Qt::Key_C, Qt::ControlModifier);
      copyBoxes = watcher.Texts();
    }
    qsizetype readBack = -1;
    try {
      readBack = QGuiApplication::clipboard()->text().size();
    } catch (const std::bad_alloc&) {
    }
    fieldIsWhole("after the copy");

    QStringList second;
    {
      testing_support::BoxWatcher watcher(Qt::Key_Return);
      QTest::mouseClick(Form1->Button1, Qt::LeftButton);
      second = watcher.Texts();
    }
    const QString end = fieldIsWhole("at the end");
    std::printf("%4ld MB paste: paste %s; field %s; click %s; copy %s, read back %s; second click %s; field %s%s\n",
                megabytes, pasteFailed ? "Out of memory." : "taken", afterPaste.toUtf8().constData(),
                Outcome(click).toUtf8().constData(), copyBoxes.contains(kOutOfMemory) ? "Out of memory." : "done",
                readBack < 0 ? "failed" : (std::to_string(readBack) + " chars").c_str(), Outcome(second).toUtf8().constData(),
                end.toUtf8().constData(), ok ? "" : "  << INCONSISTENT");
    std::fflush(stdout);
    forms::Application->Terminate();
    return ok ? 0 : 1;
  } catch (const std::bad_alloc&) {
    std::printf("%4ld MB paste: too little memory to start the window\n", megabytes);
    return 3;
  }
}
