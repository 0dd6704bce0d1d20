// The formats dialog, the fields dialog and the about box, driven by clicks.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include "ui/event_adapters.h"
#include "ui/form_about.h"
#include "ui/form_audio.h"
#include "ui/form_extm3u.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

using namespace ondrill;
using namespace ondrill::test;

namespace {

using TOrder = TFieldOrder;

QStringList BoxTexts(const TFormEXTM3U& dialog) {
  QStringList texts;
  for (const QComboBox* box : dialog.Combos) texts << box->currentText();
  return texts;
}

int VisibleBoxes(const TFormEXTM3U& dialog) {
  int count = 0;
  for (const QComboBox* box : dialog.Combos) count += box->isVisible() ? 1 : 0;
  return count;
}

// Opens the dialog from the main window's menu, as a user does.
void Open(QDialog& dialog) {
  auto* form = qobject_cast<TForm1*>(dialog.parentWidget());
  if (qobject_cast<TFormAudio*>(&dialog) != nullptr) {
    form->SelectFormats1->trigger();
  } else if (qobject_cast<TFormEXTM3U*>(&dialog) != nullptr) {
    form->SelectExtendedM3USettings1->trigger();
  } else {
    dialog.open();
  }
  Activate(&dialog);
}

// The first wildcard of each slot the search looks for.
std::vector<std::string> Patterns(const Options& options) {
  std::vector<std::string> firsts;
  for (const auto& slot : SearchPatternsOf(options.FormatFlags)) firsts.push_back(slot.front());
  return firsts;
}

}  // namespace

class TestDialogs : public QObject {
  Q_OBJECT

  std::unique_ptr<TempWorkingDir> cwd_;
  std::unique_ptr<TAppWindows> windows_;

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void init() {
    cwd_ = std::make_unique<TempWorkingDir>();
    windows_ = StartWindows();
  }
  void cleanup() {
    windows_.reset();
    cwd_.reset();
  }

  void formatsAreStoredByCloseOnly() {
    TFormAudio& dialog = windows_->FormAudio();
    Options& state = windows_->Form1().Values();
    Open(dialog);
    QCOMPARE(dialog.windowTitle(), QString("Audio Formats"));
    QVERIFY(dialog.CheckMp3->isChecked());  // the start-up fallback
    SaveShot(&dialog, "form_audio");

    Click(dialog.LabelOGG);
    Click(dialog.CheckFLAC);
    Click(dialog.LabelAPE);
    Click(dialog.LabelAPE);  // twice: as it was
    QVERIFY(!dialog.CheckAPE->isChecked());
    QCOMPARE(Patterns(state), std::vector<std::string>{"*.mp3"});  // nothing stored yet
    Click(dialog.SpeedButton1);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Patterns(state), (std::vector<std::string>{"*.mp3", "*.ogg", "*.flac"}));
    QVERIFY(state.FormatFlags.Ogg && state.FormatFlags.Flac && !state.FormatFlags.Ape);

    // The title-bar button stores nothing, and the next opening shows the old state.
    Open(dialog);
    Click(dialog.LabelMP3);
    Click(dialog.LabelWMA);
    dialog.close();
    QCOMPARE(Patterns(state).size(), size_t{3});
    QVERIFY(state.FormatFlags.Mp3 && !state.FormatFlags.Wma);
    Open(dialog);
    QVERIFY(dialog.CheckMp3->isChecked());
    QVERIFY(!dialog.CheckWMA->isChecked());

    // No box ticked: no pattern at all, no fallback.
    for (QCheckBox* box : {dialog.CheckMp3, dialog.CheckOGG, dialog.CheckFLAC}) Click(box);
    Click(dialog.SpeedButton1);
    QVERIFY(Patterns(state).empty());
    QVERIFY(!state.FormatFlags.Mp3 && !state.FormatFlags.Ogg && !state.FormatFlags.Flac);
  }

  void allSixFormatsArePackedInTheFixedOrder() {
    TFormAudio& dialog = windows_->FormAudio();
    Options& state = windows_->Form1().Values();
    Open(dialog);
    for (QCheckBox* box :
         {dialog.CheckWMA, dialog.CheckOGG, dialog.CheckAAC, dialog.CheckAPE, dialog.CheckFLAC}) {
      Click(box);
    }
    Activate(&dialog);
    QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);  // "&Close"
    QTRY_VERIFY(!dialog.isVisible());  // an access key presses the button after a moment
    const std::vector<std::string> expected = {"*.mp3",  "*.wma", "*.ogg",
                                               "*.flac", "*.aac", "*.ape"};
    QCOMPARE(Patterns(state), expected);
  }

  // The added formats' boxes lie in two rows below the six, which keep their
  // places; their patterns follow the six's.
  void theAddedFormatsHaveBoxesBelowTheSix() {
    TFormAudio& dialog = windows_->FormAudio();
    Options& state = windows_->Form1().Values();
    Open(dialog);
    QCOMPARE(dialog.CheckMp3->geometry(), QRect(25, 58, 18, 17));
    QCOMPARE(dialog.CheckFLAC->geometry(), QRect(154, 89, 18, 17));
    const struct {
      QCheckBox* box;
      TClickLabel* label;
      const char* text;
      QPoint at;
    } added[] = {{dialog.CheckOpus, dialog.LabelOpus, "OPUS", {25, 120}},
                 {dialog.CheckWV, dialog.LabelWV, "WV", {89, 120}},
                 {dialog.CheckMPC, dialog.LabelMPC, "MPC", {154, 120}},
                 {dialog.CheckWAV, dialog.LabelWAV, "WAV", {25, 151}},
                 {dialog.CheckAIFF, dialog.LabelAIFF, "AIFF", {89, 151}}};
    for (const auto& a : added) {
      QCOMPARE(a.box->pos(), a.at);
      QCOMPARE(a.label->text(), QString(a.text));
      QVERIFY(!a.box->isChecked());  // off until chosen
      QVERIFY(a.box->geometry().bottom() < dialog.SpeedButton1->geometry().top());
    }
    QVERIFY(dialog.height() >= dialog.SpeedButton1->geometry().bottom());

    Click(dialog.LabelAIFF);
    Click(dialog.CheckOpus);
    Click(dialog.LabelWAV);
    Click(dialog.LabelWV);
    Click(dialog.CheckMPC);
    Click(dialog.CheckOGG);
    SaveShot(&dialog, "form_audio_added");  // docs/formats_dialog.png
    Click(dialog.SpeedButton1);
    const std::vector<std::string> expected = {"*.mp3", "*.ogg", "*.opus", "*.wv",
                                               "*.mpc", "*.wav", "*.aiff"};
    QCOMPARE(Patterns(state), expected);
    QVERIFY(state.FormatFlags.Opus && state.FormatFlags.WavPack && state.FormatFlags.Musepack &&
            state.FormatFlags.Wav && state.FormatFlags.Aiff);

    // Reopened, the boxes show the choice; unticked, the format is off again.
    Open(dialog);
    QVERIFY(dialog.CheckAIFF->isChecked() && dialog.CheckWV->isChecked());
    Click(dialog.LabelOpus);
    Click(dialog.SpeedButton1);
    QVERIFY(!state.FormatFlags.Opus && state.FormatFlags.Aiff);
    QCOMPARE(Patterns(state).size(), size_t{6});
  }

  void presetsTakeEffectAtOnceAndOpenChecked() {
    TFormEXTM3U& dialog = windows_->FormEXTM3U();
    Options& state = windows_->Form1().Values();
    struct Case {
      TOrder order;
      QRadioButton* TFormEXTM3U::*radio;
    };
    const Case cases[] = {{{1, 2, 3, 4, 0}, &TFormEXTM3U::SCRadioButton1},
                          {{2, 3, 4, 0, 0}, &TFormEXTM3U::SCRadioButton2},
                          {{2, 4, 0, 0, 0}, &TFormEXTM3U::SCRadioButton3}};
    for (const Case& c : cases) {
      state.FieldOrder = c.order;
      Open(dialog);
      QVERIFY((dialog.*c.radio)->isChecked());
      QCOMPARE(VisibleBoxes(dialog), 0);
      Click(dialog.ByDir);
      QCOMPARE(state.FieldOrder, c.order);
    }

    // A preset clicked and the title-bar close: stored all the same.
    state.FieldOrder = {1, 2, 3, 4, 0};
    Open(dialog);
    Click(dialog.Label2);  // "ALBUM - SONG"
    QVERIFY(dialog.SCRadioButton3->isChecked());
    dialog.close();
    QCOMPARE(state.FieldOrder, (TOrder{2, 4, 0, 0, 0}));
  }

  void otherShowsTheStoredOrderAndCloseStoresIt() {
    TFormEXTM3U& dialog = windows_->FormEXTM3U();
    Options& state = windows_->Form1().Values();
    state.FieldOrder = {5, 4, 0, 0, 0};
    Open(dialog);
    QVERIFY(dialog.RadioOther->isChecked());
    QCOMPARE(BoxTexts(dialog), (QStringList{"Year", "Song", "<none>", "<none>", "<none>"}));
    QCOMPARE(VisibleBoxes(dialog), 5);
    SaveShot(&dialog, "form_extm3u");

    // Changed, then closed with the title bar: nothing stored; the boxes keep the change.
    ChooseItem(dialog.Combos[2], "Track");
    dialog.close();
    QCOMPARE(state.FieldOrder, (TOrder{5, 4, 0, 0, 0}));
    Open(dialog);
    QCOMPARE(BoxTexts(dialog), (QStringList{"Year", "Song", "Track", "<none>", "<none>"}));
    Click(dialog.ByDir);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(state.FieldOrder, (TOrder{5, 4, 3, 0, 0}));
    QCOMPARE(VisibleBoxes(dialog), 0);
  }

  void theFieldsDialogHasABlankTitleAndShowsNoneWhole() {
    TFormEXTM3U& dialog = windows_->FormEXTM3U();
    Open(dialog);
    // An empty title would show the program's name instead.
    QVERIFY(!dialog.windowTitle().isEmpty());
    QCOMPARE(dialog.windowTitle().trimmed(), QString());
    QCOMPARE(dialog.windowHandle()->title().trimmed(), QString());

    int previousRight = -1;
    for (QComboBox* box : dialog.Combos) {
      QVERIFY(box->isVisible());
      QCOMPARE(box->currentText(), QString("<none>"));
      QVERIFY(box->width() >= box->sizeHint().width());
      QVERIFY(box->height() >= box->sizeHint().height());
      // The text field beside the arrow holds "<none>" with its margins.
      const QLineEdit* edit = box->lineEdit();
      QVERIFY(edit->width() >= edit->fontMetrics().horizontalAdvance("<none>") + 4);
      QVERIFY(box->x() > previousRight);  // side by side, none over the next
      previousRight = box->geometry().right();
    }
    QVERIFY(previousRight < dialog.width());
  }

  void anEmptyOrderOpensOtherWithBlankBoxes() {
    TFormEXTM3U& dialog = windows_->FormEXTM3U();
    Options& state = windows_->Form1().Values();
    QCOMPARE(state.FieldOrder, (TOrder{0, 0, 0, 0, 0}));
    Open(dialog);
    QVERIFY(dialog.RadioOther->isChecked());
    QCOMPARE(BoxTexts(dialog), QStringList(5, "<none>"));
    Click(dialog.ByDir);
    QCOMPARE(state.FieldOrder, (TOrder{0, 0, 0, 0, 0}));
  }

  void boxRulesMoveValuesIntoTheFirstBlankBox() {
    TFormEXTM3U& dialog = windows_->FormEXTM3U();
    Options& state = windows_->Form1().Values();
    Open(dialog);
    auto& box = dialog.Combos;

    // Box 4 with boxes 2 and 3 blank: the value lands in box 2.
    dialog.Combos[4]->setEditText("Year");
    ChooseItem(box[3], "Album");
    QCOMPARE(BoxTexts(dialog), (QStringList{"<none>", "Album", "<none>", "<none>", "<none>"}));

    // Box 3 with box 2 set: it stays; boxes 4 and 5 untouched.
    box[4]->setEditText("Song");
    ChooseItem(box[2], "Track");
    QCOMPARE(BoxTexts(dialog), (QStringList{"<none>", "Album", "Track", "<none>", "Song"}));

    // Box 5 lands in the first blank of 2 to 4.
    ChooseItem(box[4], "Year");
    QCOMPARE(BoxTexts(dialog), (QStringList{"<none>", "Album", "Track", "Year", "<none>"}));

    // Box 3 blank clears boxes 4 and 5; box 2 blank clears 3 to 5.
    box[4]->setEditText("Song");
    ChooseItem(box[2], "<none>");
    QCOMPARE(BoxTexts(dialog), (QStringList{"<none>", "Album", "<none>", "<none>", "<none>"}));
    box[2]->setEditText("Track");
    ChooseItem(box[1], "<none>");
    QCOMPARE(BoxTexts(dialog), QStringList(5, "<none>"));

    // Typing counts as the user's change, once per keystroke; a word is no field.
    ChooseItem(box[0], "Artist");
    box[1]->lineEdit()->clear();
    QTest::keyClicks(box[1]->lineEdit(), "Song");
    box[2]->lineEdit()->selectAll();
    QTest::keyClicks(box[2]->lineEdit(), "Songs");
    QCOMPARE(box[2]->currentText(), QString("Songs"));
    Click(dialog.ByDir);
    QCOMPARE(state.FieldOrder, (TOrder{1, 4, 0, 0, 0}));
  }

  void aBlankFirstBoxStoresZeroBeforeTheField() {
    TFormEXTM3U& dialog = windows_->FormEXTM3U();
    Options& state = windows_->Form1().Values();
    Open(dialog);
    ChooseItem(dialog.Combos[3], "Album");  // lands in box 2
    Click(dialog.ByDir);
    QCOMPARE(state.FieldOrder, (TOrder{0, 2, 0, 0, 0}));
  }

  // Each dialog's button is reached by Tab and pressed by Enter; Escape closes
  // the formats and fields dialogs without taking what was changed.
  void everyDialogButtonIsReachedByTabAndEnterPressesIt() {
    TFormAudio& audio = windows_->FormAudio();
    TFormEXTM3U& fields = windows_->FormEXTM3U();
    TFormAbout& about = windows_->FormAbout();
    Options& state = windows_->Form1().Values();
    const struct {
      QDialog* dialog;
      QPushButton* button;
    } cases[] = {
        {&audio, audio.SpeedButton1}, {&fields, fields.ByDir}, {&about, about.SpeedButton1}};
    for (const auto& c : cases) {
      Open(*c.dialog);
      Activate(c.dialog);
      bool reached = false;
      for (int press = 0; press < 20 && !reached; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached = QApplication::focusWidget() == c.button;
      }
      QVERIFY2(reached, qPrintable(c.dialog->objectName()));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QTRY_VERIFY(!c.dialog->isVisible());
    }
    Open(audio);
    Activate(&audio);
    Click(audio.LabelOGG);
    QTest::keyClick(&audio, Qt::Key_Escape);
    QTRY_VERIFY(!audio.isVisible());
    QVERIFY(!state.FormatFlags.Ogg);
    Open(audio);
    Activate(&audio);
    Click(audio.LabelOGG);
    QTest::keyClick(&audio, Qt::Key_Return);
    QTRY_VERIFY(!audio.isVisible());
    QVERIFY(state.FormatFlags.Ogg);
  }

  void theAboutBoxShowsItsTextsWithTheMemoDisabled() {
    TFormAbout& about = windows_->FormAbout();
    for (int opening = 0; opening < 3; ++opening) {
      Open(about);
      QCOMPARE(about.windowTitle(), QString("About Ondrill"));
      QCOMPARE(about.size(), QSize(422, 269));
      // The build's one version number, the one ondrill-cli --version gives.
      QCOMPARE(about.Label1->text(), QString("Ondrill ver " ONDRILL_VERSION));
      QCOMPARE(about.Label4->text(), QString("Freeware"));
      QVERIFY(!about.Memo1->isEnabled());
      QCOMPARE(about.Memo1->toPlainText().split('\n').size(), 8);
      QVERIFY(about.Memo1->toPlainText().startsWith(
          "This program will create playlists, labeled .m3u which most audio players \n"));
      QCOMPARE(about.Panel1->geometry().translated(-4, -4).topLeft(),
               about.Memo1->geometry().topLeft());
      if (opening == 0) SaveShot(&about, "form_about");
      // "&Ok", Alt+O and the title-bar button all close the box.
      if (opening == 0) Click(about.SpeedButton1);
      if (opening == 1) {
        Activate(&about);
        QTest::keyClick(&about, Qt::Key_O, Qt::AltModifier);
      }
      if (opening == 2) about.close();
      QTRY_VERIFY(!about.isVisible());
    }
  }
};

QTEST_MAIN(TestDialogs)
#include "dialogs_test.moc"
