// The yardstick for typing: a bare Qt Widgets window with one line edit and
// 40 labels, the line edit focused, nothing else going on.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* input = new QLineEdit;
  input->setPlaceholderText("new task...");
  layout->addWidget(input);
  for (int i = 0; i < 40; ++i)
    layout->addWidget(new QLabel(QString("%1.task number %1 with a few words").arg(i + 1)));
  window.resize(500, 800);
  // Centred, as nelvi is: under a bare X server the keys go to the window
  // below the pointer, which starts in the middle of the screen.
  window.move(window.screen()->availableGeometry().center() - window.rect().center());
  window.show();
  input->setFocus();
  // The whole typed text once, so the benchmark can tell the keys arrived.
  QObject::connect(input, &QLineEdit::textChanged, [](const QString& text) {
    if (text.size() == 40) std::printf("%s\n", text.toUtf8().constData()), std::fflush(stdout);
  });
  return app.exec();
}
