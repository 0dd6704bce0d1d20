// Any bytes as the tags of an MP3 and an Ogg file, through a whole per-folder
// run in the extended forms: whatever the tags hold, each playlist has
// exactly the lines its form defines for the entries written, and an XSPF
// element's text holds no markup.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "front/run_report.h"
#include "fuzz_file.h"
#include "platform/text_file.h"
#include "playlist/playlist_runs.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::string bytes;
  if (!ondrill::ReadWholeFile(path, bytes)) std::abort();
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) std::abort();  // every line ends with CR LF
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void Expect(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ondrill;
  static FuzzFile mp3("a.mp3");
  static FuzzFile ogg("b.ogg");
  mp3.Write(data, size);
  ogg.Write(data, size);
  const std::string folder = mp3.Path().substr(0, mp3.Path().rfind('/'));

  Options options;
  options.FieldOrder = {1, 2, 3, 4, 5};
  options.StoreInDirectory = true;
  options.PlaylistDirectory = folder;
  const TFileList list = {{mp3.Path(), mp3.Path()}, {ogg.Path(), ogg.Path()}};
  TEngineEvents events;
  for (const TExtendedMode form :
       {TExtendedMode::emM3u, TExtendedMode::emPls, TExtendedMode::emXspf}) {
    options.ExtendedMode = form;
    // One file at a time: no threads started for every input.
    TRunCollector collector(events);
    RunPerFolder(options, list, "/", collector, TStopToken{}, {.Jobs = 1});
    const TRunReport report = collector.TakeReport();
    Expect(report.Written.size() == 2);
    for (const std::string& name : report.Written) {
      const std::vector<std::string> lines = Lines(name);
      if (form == TExtendedMode::emXspf) {
        Expect(lines.size() >= 8 && lines[3] == "    <track>" && lines.back() == "</playlist>");
        for (size_t i = 4; i + 3 < lines.size(); ++i) {
          // "      <name>text</name>": the text between holds no markup.
          const std::string& line = lines[i];
          const size_t open = line.find('>');
          const size_t close = line.rfind("</");
          Expect(line.rfind("      <", 0) == 0 && open != std::string::npos &&
                 close != std::string::npos && open < close);
          const std::string text = line.substr(open + 1, close - open - 1);
          Expect(text.find('<') == std::string::npos && text.find('>') == std::string::npos);
        }
      } else if (form == TExtendedMode::emM3u) {
        Expect(lines.size() == 3 && lines[0] == "#EXTM3U" && lines[1].rfind("#EXTINF:", 0) == 0);
        Expect(lines[2] == mp3.Path() || lines[2] == ogg.Path());
      } else {
        Expect(lines.size() == 6 && lines[0] == "[playlist]" && lines[1].rfind("File1=", 0) == 0 &&
               lines[2].rfind("Title1=", 0) == 0 && lines[3].rfind("Length1=", 0) == 0 &&
               lines[4] == "NumberOfEntries=1" && lines[5] == "Version=2");
      }
      std::remove(name.c_str());
    }
  }
  return 0;
}
