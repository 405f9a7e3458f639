// The least a Qt Widgets program can do to show the same window: frameless,
// a label, an entry field and two buttons at the same places. The start-up
// benchmark measures the program against it.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window.setFixedSize(284, 112);
  window.move(188, 129);
  auto* label = new QLabel("Zadejte poloměr koule v centimetrech", &window);
  label->move(8, 8);
  auto* edit = new QLineEdit(&window);
  edit->setGeometry(8, 24, 177, 21);
  auto* compute = new QPushButton("Vypočti", &window);
  compute->setGeometry(96, 48, 89, 33);
  auto* end = new QPushButton("KONEC", &window);
  end->setGeometry(216, 72, 50, 33);
  QObject::connect(end, &QPushButton::clicked, &app, &QApplication::quit);
  window.show();
  return app.exec();
}
