#pragma once
// A listing on a report device or file: the banner and directory line, plain text lines that never
// pause, and the summary as plain lines.

#include <string_view>

#include "output/channels.h"
#include "output/output.h"

namespace dirka {

/// The words that end the printed banner line.
inline constexpr std::string_view BannerNotice = "one directory, listed, sorted and summed up";

class ReportOutput final : public Output {
public:
  explicit ReportOutput(ReportChannel& channel) : channel_(channel) {}

  void begin() override {}
  void header(const HeaderFacts& facts) override;
  void summary(const SummaryFigures& figures, const SummaryFacts& facts) override;

  void write(std::string_view text) override { channel_.write(text); }
  void writeNamePiece(std::string_view text, bool) override { write(text); }
  bool dividers() const override { return false; }
  void writeGap(std::string_view blanks, std::string_view) override { write(blanks); }
  void endFiveColumnCell(bool lineDone) override;
  void skipEmptyCell(int) override {}
  int pageLength() const override { return 0; }
  bool pauseForKey() override { return false; }
  void writeClosing(DisplayFormat displayFormat, std::initializer_list<int>) override;

private:
  ReportChannel& channel_;
};

}  // namespace dirka
