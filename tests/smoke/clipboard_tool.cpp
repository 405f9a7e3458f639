// Stands in for another program on the X display in the smoke tests:
//   clipboard_tool own TEXT   owns the clipboard with TEXT until killed ("ready" once it does)
//   clipboard_tool own-file PATH   the same with the UTF-8 text of a file
//   clipboard_tool own-silent TEXT   owns the clipboard but never answers a request
//   clipboard_tool print      prints the clipboard's text
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  const bool fromFile = std::strcmp(argv[1], "own-file") == 0;
  const bool silent = std::strcmp(argv[1], "own-silent") == 0;
  if ((std::strcmp(argv[1], "own") == 0 || fromFile || silent) && argc == 3) {
    QByteArray text = argv[2];
    if (fromFile) {
      QFile file(argv[2]);
      if (!file.open(QIODevice::ReadOnly)) return 1;
      text = file.readAll();
    }
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
    std::puts("ready");
    std::fflush(stdout);
    if (silent) {
      for (;;) pause();  // no event loop: requests for the text go unanswered
    }
    return QGuiApplication::exec();
  }
  if (std::strcmp(argv[1], "print") == 0) {
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    std::fwrite(text.data(), 1, static_cast<std::size_t>(text.size()), stdout);
    return 0;
  }
  return 2;
}
