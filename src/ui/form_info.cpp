#include "ui/form_info.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/error_display.h"
#include "ui/event_adapters.h"
#include "ui/qt_text.h"
#include "ui/ui_style.h"

namespace ondrill {
namespace {

QProgressBar* MakeBar(QWidget* parent, int left, int top) {
  auto* bar = new QProgressBar(parent);
  bar->setTextVisible(false);
  bar->setRange(0, 1);
  bar->setValue(0);
  Place(bar, left, top, 145, 17);
  return bar;
}

}  // namespace

TFormInfo::TFormInfo(QWidget* parent) : QDialog(parent) {
  setObjectName("FormInfo");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);
  setFont(DialogFont());
  setFixedSize(336, 101);

  Panel1 = new QFrame(this);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Place(Panel1, 0, 0, 334, 100);

  Label1 = new QLabel("Finding Folder Titles", Panel1);
  Label1->setFont(DialogFont(8, true));
  Place(Label1, 16, 6, 144, 16);
  SCProgressFolder = MakeBar(Panel1, 176, 8);

  Label2 = new QLabel("Creating Playlists", Panel1);
  Label2->setFont(DialogFont(8, true));
  Place(Label2, 16, 31, 122, 16);
  SCProgressList = MakeBar(Panel1, 176, 32);

  // A text field used as a label: disabled, no border, the window's colour.
  LabelDisplay = new QLineEdit(Panel1);
  LabelDisplay->setEnabled(false);
  LabelDisplay->setFrame(false);
  QPalette display = LabelDisplay->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    display.setColor(group, QPalette::Base, display.color(QPalette::Active, QPalette::Window));
    display.setColor(group, QPalette::Text, display.color(QPalette::Active, QPalette::WindowText));
  }
  LabelDisplay->setPalette(display);
  Place(LabelDisplay, 16, 58, 241, 32);

  odxDone = new QPushButton("&OK", Panel1);
  // Enter answers OK once the run has ended (earlier presses are ignored).
  odxDone->setDefault(true);
  Place(odxDone, 281, 62, 41, 25);
  OnButtonClick(odxDone, [this] { odxDoneClick(); });

  // A visible way to stop, where OK stands once the run is over: as Escape,
  // it stops the run between two playlists.
  odxStop = new QPushButton("&Stop", Panel1);
  Place(odxStop, 281, 62, 41, 25);
  odxStop->hide();
  OnButtonClick(odxStop, [this] {
    if (running_ && stop_) stop_();
  });
}

void TFormInfo::ShowModalRun(std::function<void()> start, std::function<void()> stop,
                             std::function<void()> close) {
  run_ = std::move(start);
  stop_ = std::move(stop);
  close_ = std::move(close);
  started_ = false;
  pendingStart_ = false;
  // Centred anew each time: the main window may have moved, and the platform
  // places a window shown before as it likes.
  if (const QWidget* owner = parentWidget()) {
    move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  // Not modal: a window manager's close of the main window, which Qt drops
  // for a window a modal one blocks, must reach it during the run.
  setWindowModality(Qt::NonModal);
  show();
  QEventLoop loop;
  loop_ = &loop;
  loop.exec();
  loop_ = nullptr;
}

void TFormInfo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The run starts once the window is on screen, once per showing.
  if (!started_ && run_) {
    started_ = true;
    pendingStart_ = true;
    QTimer::singleShot(0, this, [this] {
      pendingStart_ = false;
      FormActivate();
    });
  }
}

void TFormInfo::FormActivate() {
  running_ = true;
  // Stop stands where OK will once the run is over.
  odxDone->hide();
  odxStop->show();
  try {
    run_();
  } catch (const std::exception& error) {
    RunEnded(error.what());
  }
}

void TFormInfo::RunEnded(const std::string& error) {
  running_ = false;
  odxStop->hide();
  if (!error.empty()) ShowError(this, error);
  // The window has no border icons: OK closes it, after a failure too.
  SetOkVisible(true);
}

void TFormInfo::odxDoneClick() {
  // An early press is ignored: Escape is the way to stop the run.
  if (running_) return;
  LabelDisplay->clear();
  accept();
}

void TFormInfo::reject() {
  // Escape stops the run between two playlists, and acts as OK once it is over.
  if (running_) {
    if (stop_) stop_();
    return;
  }
  odxDoneClick();
}

void TFormInfo::done(int result) {
  if (close_) close_();  // FormClose
  QDialog::done(result);
  if (loop_ != nullptr) loop_->quit();
}

void TFormInfo::SetFolderBar(int maximum, int position) {
  SCProgressFolder->setMaximum(maximum);
  SCProgressFolder->setValue(position);
}

void TFormInfo::SetListBar(int maximum, int position) {
  SCProgressList->setMaximum(maximum);
  SCProgressList->setValue(position);
}

void TFormInfo::SetListBarVisible(bool visible) {
  SCProgressList->setVisible(visible);
}

void TFormInfo::SetDisplayText(const std::string& text) {
  LabelDisplay->setText(ToQString(text));
}

void TFormInfo::SetOkVisible(bool visible) {
  odxDone->setVisible(visible);
  if (visible) odxDone->setFocus();
}

}  // namespace ondrill
