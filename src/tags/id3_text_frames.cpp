/*
 * Converts the text frames of an ID3v2 tag between their content pairs and typed values: plain
 * texts, unsigned numbers, "/"-separated lists and timestamps held as day counts. Reading a body
 * takes the encoding byte and then one text, and the frame's SetContent turns that text into its
 * fields; GetContent builds the 8-bit and 16-bit pair back. Content-type frames instead read
 * several texts and add each one as an item. ParseID3Timestamp and EncodeDate map
 * yyyy-MM-ddTHH:mm:ss texts onto day counts from 1899-12-30, and the timestamp frame's GetContent
 * turns a day count back into that text.
 */
#include "tags/id3_text_frames.h"

#include <array>
#include <cstdio>

#include "platform/code_page.h"
#include "platform/int_parse.h"

namespace ondrill {
namespace {

// UTF-8 counts as narrow here; only the two UTF-16 encodings decide the larger byte reserve in the
// content-type loop.
bool IsWideEncoding(TOdID3Encoding encoding) {
  return encoding == ienUTF_16 || encoding == ienUTF_16BE;
}

// Items of a list kind: pieces of three for languages, otherwise split at
// every "/", empty items included; the empty text gives no item.
template <typename String>
std::vector<String> SplitList(TOdID3FrameID kind, const String& text) {
  std::vector<String> items;
  if (kind == fiLanguage) {
    // A short tail is dropped: "engdeu" gives "eng" and "deu", while "engd" gives only "eng".
    for (size_t pos = 0; pos + 3 <= text.size(); pos += 3) items.push_back(text.substr(pos, 3));
    return items;
  }
  if (text.empty()) return items;
  size_t start = 0;
  while (true) {
    // The cast lets one template search both char and char16_t texts. For example "a//b" gives
    // "a", "", "b", and "a/" gives "a", "".
    const size_t slash = text.find(static_cast<typename String::value_type>('/'), start);
    if (slash == String::npos) {
      items.push_back(text.substr(start));
      return items;
    }
    items.push_back(text.substr(start, slash - start));
    start = slash + 1;
  }
}

// An empty vector and a vector holding one empty item both give the empty text.
template <typename String>
String JoinList(const std::vector<String>& items) {
  String text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text.push_back('/');
    text += items[i];
  }
  return text;
}

// Gregorian rule: 1900 is no leap year, 2000 is one.
bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

std::string TOdID3CustomTextFrame::NarrowOf(const TOdID3StringPair& content) const {
  // ISO-8859-1 content is used as read; every other encoding converts the wide form to the system
  // code page.
  return Encoding() == ienISO_8859_1 ? content.Narrow : Utf16ToSystem(content.Wide);
}

void TOdID3CustomTextFrame::ReadBody(TOdID3Stream& stream) {
  // The encoding is read before SetContent runs, because NarrowOf and the list split choose their
  // form by it.
  ReadEncoding(stream);
  SetContent(stream.ReadText());
}

void TOdID3TextFrame::SetContent(const TOdID3StringPair& content) {
  Text = content.Narrow;
  TextW = content.Wide;
}

TOdID3StringPair TOdID3NumberFrame::GetContent() const {
  const std::string text = std::to_string(Value);
  return {text, SystemToUtf16(text)};
}

// Text that ParseInt32Or does not accept stores its fallback 0.
void TOdID3NumberFrame::SetContent(const TOdID3StringPair& content) {
  // Negative numbers wrap around, as the stored value is unsigned.
  Value = static_cast<uint32_t>(ParseInt32Or(NarrowOf(content), 0));
}

TOdID3StringPair TOdID3SimpleListFrame::GetContent() const {
  return {JoinList(List), JoinList(ListW)};
}

// Only the list that matches the encoding is refilled, so after a UTF-16 read List stays empty and
// only ListW holds items.
void TOdID3SimpleListFrame::SetContent(const TOdID3StringPair& content) {
  List.clear();
  ListW.clear();
  if (Encoding() == ienISO_8859_1) {
    List = SplitList(FrameID(), content.Narrow);
  } else {
    ListW = SplitList(FrameID(), content.Wide);
  }
}

// The same split by encoding as SetContent: an item goes to one list only.
void TOdID3SimpleListFrame::AddItem(const TOdID3StringPair& item) {
  if (Encoding() == ienISO_8859_1) {
    List.push_back(item.Narrow);
  } else {
    ListW.push_back(item.Wide);
  }
}

void TOdID3SimpleListFrame::ReadBody(TOdID3Stream& stream) {
  // Every other list kind holds a single text that SetContent splits at "/".
  if (FrameID() != fiContentType) {
    TOdID3CustomTextFrame::ReadBody(stream);
    return;
  }
  // Content types are several terminated texts; each pass consumes at least one byte.
  ReadEncoding(stream);
  // A new item is read only while more than 4 bytes (UTF-16) or 2 bytes (other encodings) remain.
  // For example, a UTF-16 frame with 3 bytes left reads no further item.
  const int64_t least = IsWideEncoding(Encoding()) ? 4 : 2;
  while (stream.RemainingInFrame() > least) AddItem(stream.ReadText());
}

TOdID3StringPair TOdID3TimestampFrame::GetContent() const {
  // 0 gives empty texts, the same value ParseID3Timestamp returns for invalid input.
  if (Value == 0) return {};
  // Day 0 is 1899-12-30; walk from there by whole days.
  auto days = static_cast<int64_t>(Value);
  // The fraction of the day is rounded to whole seconds, so 0.5 gives 43200, or 12:00:00. Rounding
  // up can reach 86400, which the next line carries into the following day.
  int64_t seconds = static_cast<int64_t>((Value - static_cast<double>(days)) * 86400.0 + 0.5);
  if (seconds >= 86400) ++days, seconds -= 86400;
  // Civil date from days since 1970-01-01 (1899-12-30 is 25569 days before it).
  int64_t z = days - 25569 + 719468;
  // The division rounds down for negative z. As a trace, Value 0 gives z 693899, era 4, doe
  // 109511, yoe 299, doy 304, mp 9, day 30, month 12 and year 1899, so the result is 1899-12-30.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // Years are counted from March, so January and February (mp 10 and 11) belong to the next civil
  // year.
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  // 32 bytes hold the 19 characters of a four-digit year with room to spare.
  std::array<char, 32> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld",
                static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  const std::string text(buffer.data());
  return {text, SystemToUtf16(text)};
}

void TOdID3TimestampFrame::SetContent(const TOdID3StringPair& content) {
  Value = ParseID3Timestamp(NarrowOf(content));
}

bool EncodeDate(int year, int month, int day, double& days) {
  static constexpr std::array<int, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30,
                                                       31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  // February gains its 29th day in leap years.
  const int monthDays = kDaysInMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  if (day > monthDays) return false;
  // Days from 1970-01-01 of a civil date, shifted to the 1899-12-30 epoch.
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1899-12-30 traces to era 4 and doe 109511, so days = 584388 + 109511 - 719468 + 25569 = 0;
  // 1970-01-01 gives 25569.
  days = static_cast<double>(era * 146097 + doe - 719468 + 25569);
  return true;
}

double ParseID3Timestamp(std::string_view text) {
  struct Group {
    size_t Start;
    size_t Length;
    // Missing is the value a group takes when it has no digits: 1 for month and day, 0 otherwise.
    // A year without digits is therefore 0, which EncodeDate rejects.
    int Missing;
  };
  // yyyy-MM-ddTHH:mm:ss; the character after each group is skipped whatever it is.
  static constexpr std::array<Group, 6> kGroups = {
      {{0, 4, 0}, {5, 2, 1}, {8, 2, 1}, {11, 2, 0}, {14, 2, 0}, {17, 2, 0}}};
  text = text.substr(0, 19);
  std::array<int, 6> values{};
  // After the first non-digit, every later group reads nothing and takes its Missing value. Digits
  // already read in that group still count, so "2004-0x" gives month 0 and the result 0, while
  // "2004" gives 2004-01-01T00:00:00.
  bool stopped = false;
  for (size_t g = 0; g < kGroups.size(); ++g) {
    const Group& group = kGroups[g];
    int value = 0;
    size_t digits = 0;
    for (size_t i = group.Start; !stopped && i < group.Start + group.Length && i < text.size();
         ++i) {
      if (text[i] < '0' || text[i] > '9') {
        stopped = true;
        break;
      }
      value = value * 10 + (text[i] - '0');
      ++digits;
    }
    values[g] = digits > 0 ? value : group.Missing;
  }
  double days = 0;
  if (!EncodeDate(values[0], values[1], values[2], days)) return 0;
  // Only digits are read, so no value is negative; only the upper bounds need checking.
  if (values[3] > 23 || values[4] > 59 || values[5] > 59) return 0;
  // For example, 12:00:00 adds 43200 / 86400 = 0.5 to the day count.
  return days + (values[3] * 3600 + values[4] * 60 + values[5]) / 86400.0;
}

}  // namespace ondrill
