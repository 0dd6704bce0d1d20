#include "ui/form_about.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "front/window_texts.h"
#include "ui/event_adapters.h"
#include "ui/ui_style.h"

namespace ondrill {

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
  setObjectName("FormAbout");
  setWindowTitle("About Ondrill");
  setFont(DialogFont());
  MakeFixedDialog(this, 422, 269);

  // Created bottom to top: later controls lie above earlier ones.
  // The one version number, the build's own.
  Label1 = new QLabel("Ondrill ver " ONDRILL_VERSION, this);
  Label1->setFont(DialogFont(8, true));
  Place(Label1, 16, 168, 106, 13);

  SpeedButton1 = new QPushButton("&Ok", this);
  // Reached by Tab and pressed by Enter, as a dialog's button is.
  SpeedButton1->setFocusPolicy(Qt::StrongFocus);
  SpeedButton1->setDefault(true);
  Place(SpeedButton1, 328, 240, 89, 25);
  OnButtonClick(SpeedButton1, [this] { accept(); });

  Label4 = new QLabel("Freeware", this);
  Label4->setFont(DialogFont(12, true));
  Place(Label4, 163, 3, 76, 20);

  // Plain text, not links: clicking them does nothing.
  Label6 = new QLabel("www.ondrill.example", this);
  Label6->setFont(DialogFont(8, true));
  Label6->setTextFormat(Qt::PlainText);
  Label6->setCursor(Qt::ArrowCursor);
  Place(Label6, 16, 224, 146, 13);

  Label2 = new QLabel("ondrill@ondrill.example", this);
  Label2->setFont(DialogFont(8, true));
  Label2->setTextFormat(Qt::PlainText);
  Label2->setCursor(Qt::ArrowCursor);
  Place(Label2, 16, 195, 165, 13);

  // The memo's black shadow, 4 pixels right and down.
  Panel1 = new QFrame(this);
  Panel1->setFrameShape(QFrame::NoFrame);
  Panel1->setAutoFillBackground(true);
  QPalette shadow = Panel1->palette();
  shadow.setColor(QPalette::Window, Qt::black);
  Panel1->setPalette(shadow);
  Panel1->setFocusPolicy(Qt::NoFocus);
  Place(Panel1, 10, 28, 406, 129);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->viewport()->setCursor(Qt::ArrowCursor);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QStringList lines;
  for (const char* line : kAboutLines) lines << line;
  Memo1->setPlainText(lines.join('\n'));
  // The disabled memo keeps the look of a text box, greyed but readable, and
  // a face small enough that all eight lines fit the box.
  QPalette memo = Memo1->palette();
  memo.setColor(QPalette::Disabled, QPalette::Base, memo.color(QPalette::Active, QPalette::Base));
  memo.setColor(QPalette::Disabled, QPalette::Text, QColor(0x60, 0x60, 0x60));
  Memo1->setPalette(memo);
  Memo1->setFont(DialogFont(7));
  Place(Memo1, 6, 24, 405, 129);
  Memo1->installEventFilter(this);
  setFocusProxy(Memo1);
}

void TFormAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The memo takes the focus as the box opens and is disabled at once (Memo1Enter).
  Memo1->setEnabled(false);
}

void TFormAbout::hideEvent(QHideEvent* event) {
  // The memo loses the focus with the box (Memo1Exit).
  Memo1->setEnabled(true);
  QDialog::hideEvent(event);
}

bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1 && event->type() == QEvent::FocusIn) Memo1->setEnabled(false);
  return QDialog::eventFilter(watched, event);
}

}  // namespace ondrill
