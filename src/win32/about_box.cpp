/*
 * Builds the About window over its owner: a bold centred heading, a read-only multi-line box with
 * each line of kAboutLines, three bold single lines and a default Ok button. The Ok and Cancel
 * commands close it.
 */
#include "win32/about_box.h"

#include "front/window_texts.h"

namespace ondrill {

void TAboutBox::Open(HWND owner) {
  // A second Open while the box is up does nothing.
  if (IsOpen()) return;
  OpenOver(owner, kAboutTitle, 422, 269, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  children_.Add(Handle(), L"STATIC", kAboutFreeware, WS_VISIBLE | SS_CENTER, -1, {120, 3, 180, 20});
  children_.SetFace(12, true);
  std::string memo;
  // Lines are joined with CR LF, the break a multi-line edit control shows.
  for (const char* line : kAboutLines) memo += std::string(line) + "\r\n";
  // Read-only and out of the tab order: the text is to read, not to edit.
  children_.Add(Handle(), L"EDIT", memo, WS_VISIBLE | ES_MULTILINE | ES_READONLY, -1,
                {6, 24, 405, 129}, false, WS_EX_CLIENTEDGE);
  children_.SetFace(7, false);
  children_.Add(Handle(), L"STATIC", kAboutVersion, WS_VISIBLE, -1, {16, 168, 200, 14});
  children_.SetFace(8, true);
  children_.Add(Handle(), L"STATIC", kAboutMail, WS_VISIBLE, -1, {16, 195, 200, 14});
  children_.SetFace(8, true);
  children_.Add(Handle(), L"STATIC", kAboutSite, WS_VISIBLE, -1, {16, 224, 200, 14});
  children_.SetFace(8, true);
  const HWND ok =
      children_.Add(Handle(), L"BUTTON", kAboutOk, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
                    {328, 240, 89, 25});
  ShowNow(ok);
}

void TAboutBox::OnCommand(int id, int, HWND) {
  // Cancel (IDCANCEL) closes the box just as Ok does.
  if (id == IDOK || id == IDCANCEL) Close();
}

}  // namespace ondrill
