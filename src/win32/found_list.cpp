/*
 * Shows a TFileList in a one-column virtual list view. Rows hold no text; the control asks for
 * each through LVN_GETDISPINFOW, and Text builds it from the list, the path mode and medium_. Sync
 * grows the row count to the list's size and measures only the new rows, keeping the column as
 * wide as the widest text. Clear and SetPathMode reset that width. Attach keeps a pointer to the
 * list, which must outlive it.
 */
#include "win32/found_list.h"

#include <algorithm>

#include "win32/wide_text.h"

namespace ondrill {

void TFoundList::Attach(HWND list, const TFileList& files) {
  list_ = list;
  files_ = &files;
  ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = 100;
  ListView_InsertColumn(list_, 0, &column);
}

std::string TFoundList::Text(size_t row) {
  // Rows past the list's end draw empty.
  if (row >= files_->size()) return {};
  const TFoundFile file = (*files_)[row];
  return ListedUnder(mode_, file.Listed, file.FoundPath, medium_);
}

void TFoundList::Measure(size_t from, size_t to) {
  // Widths are measured in the list's own font, selected into its device context and put back
  // afterwards.
  const HDC context = ::GetDC(list_);
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(list_, WM_GETFONT, 0, 0));
  const HGDIOBJ old = ::SelectObject(context, font);
  for (size_t row = from; row < to; ++row) {
    const std::wstring text = Wide(Text(row));
    SIZE size{};
    ::GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    // widest_ only grows here, so removed rows keep their width until Clear or a mode change.
    widest_ = std::max(widest_, static_cast<int>(size.cx));
  }
  ::SelectObject(context, old);
  ::ReleaseDC(list_, context);
  // Room for the row's margins on both sides.
  ListView_SetColumnWidth(list_, 0, widest_ + 16);
}

void TFoundList::Sync() {
  const size_t count = files_->size();
  // Only new rows are measured: growing from 100 to 150 measures rows 100 to 149.
  if (count == shown_) return;
  if (count > shown_) Measure(shown_, count);
  shown_ = count;
  // NOSCROLL keeps the view where it is; NOINVALIDATEALL leaves the redraw to the InvalidateRect
  // below.
  ListView_SetItemCountEx(list_, static_cast<int>(count), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
  ::InvalidateRect(list_, nullptr, FALSE);
}

void TFoundList::Clear() {
  shown_ = 0;
  widest_ = 0;
  ListView_SetItemCountEx(list_, 0, 0);
  ListView_SetColumnWidth(list_, 0, 100);
}

void TFoundList::SetPathMode(TPathMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  widest_ = 0;
  // The text depends on the mode, so every shown row is measured again from zero.
  Measure(0, shown_);
  ::InvalidateRect(list_, nullptr, TRUE);
}

bool TFoundList::OnNotify(NMHDR& header, LRESULT& result) {
  if (header.hwndFrom != list_ || header.code != LVN_GETDISPINFOW) return false;
  auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
  if ((info.item.mask & LVIF_TEXT) != 0 && info.item.cchTextMax > 0) {
    drawn_ = Wide(Text(static_cast<size_t>(info.item.iItem)));
    // The text is cut to the room the control gives, leaving one character for the null.
    const size_t room = static_cast<size_t>(info.item.cchTextMax) - 1;
    const size_t length = std::min(drawn_.size(), room);
    drawn_.copy(info.item.pszText, length);
    info.item.pszText[length] = L'\0';
  }
  result = 0;
  return true;
}

}  // namespace ondrill
