// A second yardstick for start-up: the main page's widgets and texts at 0
// tasks in plain Qt Widgets, with no style sheet, program or data file, to
// show what any window pays for fonts and text before nelvi's own work.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* input = new QLineEdit;
  input->setPlaceholderText(QString::fromUtf8("新任务..."));
  layout->addWidget(input);
  for (const char* text : {"定制任务", "所有任务", "待办", "已完成"})
    layout->addWidget(new QPushButton(QString::fromUtf8(text)));
  auto* empty = new QLabel(QString::fromUtf8("您还没有创建任务..."));
  QFont font = empty->font();
  font.setPixelSize(25);
  empty->setFont(font);
  layout->addWidget(empty);
  window.resize(500, 800);
  window.move(window.screen()->availableGeometry().center() - window.rect().center());
  window.show();
  return app.exec();
}
