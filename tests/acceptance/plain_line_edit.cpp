// The yardstick of the input-method journey: a plain QLineEdit, with a
// button beside it, set up as the new-task input is used. Every edit of the
// user's and every task taken on Enter (then the input is cleared) is
// appended to the file named first, as "edited<TAB>text" and "task<TAB>text".
// A second argument makes each Enter busy for that many milliseconds, as a
// program that redraws a long list.
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) return 1;
  const unsigned long busy_ms = argc > 2 ? QString(argv[2]).toULong() : 0;
  auto record = [&out](const char* kind, const QString& text) {
    out.write(kind + ("\t" + text + "\n").toUtf8());
    out.flush();
  };

  QWidget window;
  window.setWindowTitle("plain line edit");
  window.resize(500, 120);
  auto* box = new QHBoxLayout(&window);
  auto* edit = new QLineEdit;
  edit->setPlaceholderText("新任务...");
  box->addWidget(edit);
  box->addWidget(new QPushButton("待办"));
  QObject::connect(edit, &QLineEdit::textEdited, [&](const QString& text) { record("edited", text); });
  QObject::connect(edit, &QLineEdit::returnPressed, [&] {
    if (!edit->text().isEmpty()) record("task", edit->text());
    edit->clear();
    QThread::msleep(busy_ms);
  });
  window.show();
  edit->setFocus();
  return app.exec();
}
