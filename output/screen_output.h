#pragma once
// A listing on the screen: the title bar, text through the console, directory pieces in their
// colour, dividers and their joins, a prompt after every full page, and the two-row summary.

#include "output/output.h"
#include "screen/colours.h"

namespace dirka {

struct ScreenListingFacts {
  /// Column dividers and the joins under them.
  bool dividerLines = false;
  /// Every full page ends with the key prompt.
  bool pauseEachScreen = false;
  int pageLength = 0;
  Colours colours;
  /// The screen is cleared before the header.
  bool clearScreenFirst = false;
  /// A colour adapter, rather than monochrome, shows the summary bar.
  bool colourAdapter = true;
};

class ScreenOutput final : public Output {
public:
  explicit ScreenOutput(const ScreenListingFacts& facts) : facts_(facts) {}

  void begin() override;
  void header(const HeaderFacts& facts) override;
  void summary(const SummaryFigures& figures, const SummaryFacts& facts) override;
  void write(std::string_view text) override;
  void writeNamePiece(std::string_view text, bool directory) override;
  bool dividers() const override { return facts_.dividerLines; }
  void writeGap(std::string_view blanks, std::string_view divider) override;
  void endFiveColumnCell(bool lineDone) override;
  void skipEmptyCell(int width) override;
  int pageLength() const override { return facts_.pauseEachScreen ? facts_.pageLength : 0; }
  bool pauseForKey() override;
  void writeClosing(DisplayFormat displayFormat, std::initializer_list<int> joinColumns) override;

private:
  ScreenListingFacts facts_;
};

}  // namespace dirka
