#pragma once

#include <QDialog>
#include <QEventLoop>
#include <functional>

#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ondrill {

// The per-folder run's progress window: frameless, modal, centred over the
// main window. Each showing runs the job once; "&OK" closes it afterwards.
class TFormInfo : public QDialog {
  Q_OBJECT
 public:
  explicit TFormInfo(QWidget* parent);

  // Shows the window until the run is over; `start` starts the run in its
  // FormActivate, `stop` asks it to stop (Escape or Stop while it runs), and
  // `close` is the run's part of FormClose. Returns when the user pressed
  // "&OK". The main window is not blocked meanwhile (its commands are, while
  // the run goes on): closing it reaches it, to stop the run and close.
  void ShowModalRun(std::function<void()> start, std::function<void()> stop,
                    std::function<void()> close);
  // The run has ended, with this error when it failed: "&OK" closes the window.
  void RunEnded(const std::string& error);
  bool Running() const { return running_; }
  // The run of this showing has ended.
  bool Finished() const { return started_ && !running_ && !pendingStart_; }

  // What the run shows.
  void SetFolderBar(int maximum, int position);
  void SetListBar(int maximum, int position);
  void SetListBarVisible(bool visible);
  void SetDisplayText(const std::string& text);
  void SetOkVisible(bool visible);

  QFrame* Panel1;
  QLabel* Label1;
  QProgressBar* SCProgressFolder;
  QLabel* Label2;
  QProgressBar* SCProgressList;
  QLineEdit* LabelDisplay;
  QPushButton* odxDone;
  QPushButton* odxStop;  // shown while the run goes on

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  QEventLoop* loop_ = nullptr;  // the showing's own loop, until it is done

 private:
  void FormActivate();
  void odxDoneClick();

  std::function<void()> run_;
  std::function<void()> stop_;
  std::function<void()> close_;
  bool running_ = false;
  bool started_ = false;
  bool pendingStart_ = false;
};

}  // namespace ondrill
