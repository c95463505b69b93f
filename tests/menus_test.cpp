/*
 * Runs the setup and alarm menus on a PC held in memory, with the answers queued as keys before
 * the menu starts. A menu edits the settings block of its run, writes it to the executable and
 * then reloads the run's settings from it. The tests compare the written blocks byte for byte with
 * the built-in defaults plus the expected changes, and look at the screen, the sounds, the number
 * of keys read and the exit code. Once the queued keys are used up, further reads answer Enter,
 * which keeps the value shown, so a test need only script its keys up to the last one that
 * matters.
 */
#include "screen/menus.h"

#include <map>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_end.h"
#include "core/settings.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

using Block = std::vector<uint8_t>;

// Returns a new copy on each call, so a test can change bytes in it to build the block it expects.
Block defaults() { return Block(DefaultSettingsBytes, DefaultSettingsBytes + SettingsBlockSize); }

// A screen tall enough that a whole setup pass stays on it.
class MenusTest : public PcTest {
protected:
  MenusTest() : PcTest(50) {}

  // Compares the whole list of sounds, so a sound before, after or in the middle of the tone makes
  // this false as well.
  bool toneSounded() const {
    const std::vector<SoundEvent> tone = {{SoundEvent::ToneOff, 0},
                                          {SoundEvent::ToneOn, 300},
                                          {SoundEvent::Delay, 600},
                                          {SoundEvent::ToneOff, 0}};
    return pc.console.sounds == tone;
  }
  /// The run's block as stored.
  Block currentBlock() const {
    const auto bytes = settingsBytes(run.settingsBlock);
    return Block(bytes.begin(), bytes.end());
  }
};

TEST_F(MenusTest, EnterEverywhereWritesTheUnchangedBlockSoundsAndShowsTheReview) {
  // `runStep` gives the exit code of the step; 0 here stands for a menu that came back normally.
  EXPECT_EQ(runStep([this] { setupMenu(run); }), 0);
  ASSERT_EQ(pc.writtenBlocks.size(), 1u);
  EXPECT_EQ(pc.writtenBlocks[0], defaults());
  EXPECT_EQ(currentBlock(), defaults());
  EXPECT_TRUE(toneSounded());
  // 15 questions and the review key.
  EXPECT_EQ(pc.console.keyReads, 16);

  const char* const review[] = {" Review your choices ", "  Type  N  to  REDO  ", " Any  other key ends "};
  const uint8_t reviewAttribute[] = {15, 12, 15};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(review[i]);
    // `row` gives a string counted from 0, while `attributeAt` and `characterAt` count columns
    // from 1. The 21 characters from index 44 are therefore columns 45 to 65, with the frame in
    // columns 44 and 66.
    EXPECT_EQ(row(16 + i).substr(44, 21), review[i]);
    for (int x = 45; x <= 65; ++x) EXPECT_EQ(attributeAt(x, 16 + i), reviewAttribute[i]);
    // 186 is the double vertical line of code page 437. Below, 201 and 188 are the upper left and
    // lower right corners and 205 is the horizontal line, so the frame spans rows 15 to 19.
    EXPECT_EQ(characterAt(44, 16 + i), 186);
    EXPECT_EQ(characterAt(66, 16 + i), 186);
  }
  EXPECT_EQ(characterAt(44, 15), 201);
  EXPECT_EQ(characterAt(66, 19), 188);
  EXPECT_EQ(characterAt(50, 15), 205);
  EXPECT_EQ(attributeAt(44, 15), 130);
}

TEST_F(MenusTest, SetupHeadingShowsTitlesAndTheExecutablePath) {
  run.colours.foreground = 14;
  run.colours.background = 1;
  pc.exePath = "C:\\UTIL\\DIRKA.EXE";
  runStep([this] { setupMenu(run); });
  // The old background 1 becomes the foreground. The old foreground 14 keeps only its low three
  // bits as background, 14 & 7 = 6, because the top bit of an attribute is not part of the
  // background colour. The result is 97.
  const uint8_t title = 1 + 16 * 6;  // the screen's yellow on blue reversed, background masked to 0-7
  // Headings are centred on 80 columns with the odd space on the right: 24 characters start at
  // index (80 - 24) / 2 = 28, the path of 17 at 31, and the line of 71 at 4.
  EXPECT_EQ(row(1).substr(28, 24), " DIRKA-QX  REROD  SETUP ");
  EXPECT_EQ(attributeAt(29, 1), title);
  EXPECT_EQ(attributeAt(52, 1), title);
  EXPECT_EQ(characterAt(28, 1), ' ');
  EXPECT_EQ(row(3).substr(31, 17), "C:\\UTIL\\DIRKA.EXE");
  EXPECT_EQ(attributeAt(32, 3), 12);
  EXPECT_EQ(row(5).substr(4, 71), " Enter a NUMBER or [Y/N] as appropriate -  or <space> for  'No Change' ");
  EXPECT_EQ(attributeAt(5, 5), title);
  EXPECT_EQ(attributeAt(75, 5), title);
  // The first question starts on row 8, after one empty line.
  EXPECT_EQ(row(8).substr(0, 10), " Display  ");
  EXPECT_EQ(row(9).substr(0, 16), " Your choice ?  ");
  EXPECT_EQ(row(11).substr(0, 10), " Sort Type");
  EXPECT_EQ(row(14).substr(0, 19), " Forward Sort Order");
}

TEST_F(MenusTest, LongExecutablePathShowsItsLastEightyCharacters) {
  const std::string tail = std::string(70, 'D') + "\\DIRKA.EXE";  // 80 characters
  // 34 characters stand before the tail, 114 in all, and just those 34 must be dropped.
  pc.exePath = "C:\\" + std::string(30, 'P') + "\\" + tail;
  runStep([this] { setupMenu(run); });
  EXPECT_EQ(row(3), tail);
  EXPECT_EQ(attributeAt(1, 3), 12);
  EXPECT_EQ(attributeAt(80, 3), 12);
  // A path that fills all 80 columns must not push the following lines down by a row.
  EXPECT_EQ(row(5).substr(4, 6), " Enter");
}

TEST_F(MenusTest, EmptyExecutablePathLeavesRowThreeEmpty) {
  // Without a path there is nothing to centre; the row stays blank, the rest of the heading keeps
  // its place and the menu still saves.
  pc.exePath.clear();
  EXPECT_EQ(runStep([this] { setupMenu(run); }), 0);
  EXPECT_EQ(row(3), std::string(80, ' '));
  EXPECT_EQ(row(5).substr(4, 6), " Enter");
  EXPECT_EQ(pc.writtenBlocks.size(), 1u);
}

// One run of the setup menu: the keys typed and the block they should lead to.
struct SetupCase {
  const char* name;
  // Enter answers the questions left over when these run out.
  const char* keys;
  std::map<size_t, uint8_t> changed;  // block offsets whose bytes differ from the defaults
  const char* skipped;                // a question that must not be asked, or nullptr
};

// A skipped question takes no key, so the keys after it move up to the next one. In "\r5n", Enter
// keeps the display format, 5 chooses no sorting, and "n" then reaches the pause question; were
// the sort order asked, "n" would change that instead. An answer equal to the default does not
// appear in `changed`.
TEST_F(MenusTest, AnswersAndConditionalQuestions) {
  namespace O = SettingsOffset;
  const SetupCase cases[] = {
      {"sort none skips the sort order",
       "\r5n",
       {{O::SortKey, 5}, {O::PauseEachScreen, 0}},
       " Forward Sort Order"},
      {"no directories skips their colour",
       "\r\r\r\r\r\r\rn0",
       {{O::IncludeDirectories, 0}, {O::SummaryColourOffset, 0}},
       " Directory Color Offset"},
      {"upper-case names skip the initial capital",
       "\r\r\r\r\r\r\r\r\r\ryn",
       {{O::UpperCaseNames, 1}, {O::UpperCaseExtensions, 0}},
       " Initial Letter UPCASE"},
      {"sort type 0 is stored", "\r0", {{O::SortKey, 0}}, nullptr},
      {"display format 0 is refused", "0", {}, nullptr},
      {"display format 6 is stored", "6", {{O::DisplayFormat, 6}}, nullptr},
      {"every field in turn",
       "12nyyyyy0"
       "1"
       "y"
       "n"
       "n"
       "y"
       "y",
       {{O::DisplayFormat, 1},
        {O::SortKey, 2},
        {O::ForwardOrder, 0},
        {O::ShowNotice, 1},
        {O::DirectoryColourOffset, 0},
        {O::SummaryColourOffset, 1},
        {O::UpperCaseNames, 1},
        {O::UpperCaseExtensions, 0},
        {O::DividerLines, 0},
        {O::ShowSortType, 1}},
       " Initial Letter UPCASE"},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun();
    // The written blocks belong to the PC and not to the run, so a fresh run does not clear them.
    pc.writtenBlocks.clear();
    pc.console.pushKeys(c.keys);
    EXPECT_EQ(runStep([this] { setupMenu(run); }), 0);
    Block expected = defaults();
    // Starting from the full default block means that a byte changed by mistake anywhere else also
    // fails the comparison.
    for (const auto& [offset, value] : c.changed) expected[offset] = value;
    ASSERT_EQ(pc.writtenBlocks.size(), 1u);
    EXPECT_EQ(pc.writtenBlocks[0], expected);
    EXPECT_EQ(currentBlock(), expected);
    if (c.skipped != nullptr) {
      // `rowWith` gives 0 when no row holds the text, as rows count from 1.
      EXPECT_EQ(rowWith(c.skipped), 0);
    }
  }
}

// Each run holds its own block: a menu edits and saves the block of its run, while the
// executable's image, another run's block and the block of a run made afterwards stay as built.
TEST_F(MenusTest, AMenuEditsOnlyTheBlockOfItsRun) {
  // Made before the menu runs, so that a block shared between runs would show the edit here.
  const dirka::Run other(DownVariant);
  const auto bytesOf = [](const SettingsRecord& block) {
    const auto bytes = settingsBytes(block);
    return Block(bytes.begin(), bytes.end());
  };
  pc.console.pushKeys("2");
  EXPECT_EQ(runStep([this] { setupMenu(run); }), 0);
  Block expected = defaults();
  expected[SettingsOffset::DisplayFormat] = 2;
  ASSERT_EQ(pc.writtenBlocks.size(), 1u);
  EXPECT_EQ(pc.writtenBlocks[0], expected);
  EXPECT_EQ(currentBlock(), expected);
  // The parsed settings follow the block, which shows the reload after the write.
  EXPECT_EQ(run.settings.displayFormat, DisplayFormat::TwoColumns);
  EXPECT_EQ(bytesOf(other.settingsBlock), defaults());
  EXPECT_EQ(bytesOf(executableSettingsBlock()), defaults());
  EXPECT_EQ(bytesOf(dirka::Run(DownVariant).settingsBlock), defaults());
}

TEST_F(MenusTest, AnsweringNInTheReviewRunsTheMenuAgainAndWritesTwice) {
  // 15 Enters answer the questions of the first pass, "n" asks for another, and "1" is its first
  // answer. Both passes read 15 answers and a review key, 32 reads in all. The first block is
  // written before the review, so it stays in the list even though the user redoes the choices.
  pc.console.pushKeys(std::string(15, '\r') + "n" + "1");
  EXPECT_EQ(runStep([this] { setupMenu(run); }), 0);
  ASSERT_EQ(pc.writtenBlocks.size(), 2u);
  EXPECT_EQ(pc.writtenBlocks[0], defaults());
  Block second = defaults();
  second[SettingsOffset::DisplayFormat] = 1;
  EXPECT_EQ(pc.writtenBlocks[1], second);
  EXPECT_EQ(run.settings.displayFormat, DisplayFormat::OnePerLine);
  EXPECT_EQ(pc.console.keyReads, 32);
}

TEST_F(MenusTest, ReviewKeysOtherThanNEndTheMenu) {
  for (const char* key : {"y", "\r", "x", " "}) {
    SCOPED_TRACE(key);
    pc.writtenBlocks.clear();
    // The extra "1" is bait: a second pass would read it. One key still pending afterwards shows
    // that the menu ended at the review, and that key is then removed so that it cannot answer the
    // next round.
    pc.console.pushKeys(std::string(15, '\r') + key + "1");
    runStep([this] { setupMenu(run); });
    EXPECT_EQ(pc.writtenBlocks.size(), 1u);
    EXPECT_EQ(pc.console.pendingKeys(), 1u);
    while (pc.console.pendingKeys() > 0) pc.console.readKey();
  }
}

TEST_F(MenusTest, FailedWriteShowsTheErrorAndEndsWithCodeOne) {
  for (void (*menu)(dirka::Run&) : {setupMenu, alarmMenu}) {
    // Both menus share one screen, so it is cleared for each; otherwise the error text of the
    // first could satisfy the search for the second.
    pc.console.clearScreen();
    pc.console.sounds.clear();
    pc.writeBlockError = Status(DosError::AccessDenied);
    // A marker that is not in the stored block: a reload would overwrite it, so finding it
    // unchanged at the end proves that none took place.
    run.settings.sortKey = SortKey{99};
    EXPECT_EQ(runStep([&] { menu(run); }), 1);
    const int y = rowWith("Error writing to Executable File!");
    ASSERT_NE(y, 0);
    EXPECT_EQ(row(y).substr(0, 34), "Error writing to Executable File! ");
    EXPECT_TRUE(pc.console.sounds.empty());
    EXPECT_EQ(rowWith("Review your choices"), 0);
    EXPECT_EQ(run.settings.sortKey, SortKey{99});  // the settings were not reloaded
  }
}

TEST_F(MenusTest, AlarmMenuStoresTwoDigitThresholds) {
  // Enter ends each number: 25 for waste and 08 for free space, stored as 8 and shown as "  8 ".
  // The two "n" answers turn off the alarm sound and the snow check; the latter is off by default,
  // so only three bytes change.
  pc.console.pushKeys("25\r08\rnn");
  EXPECT_EQ(runStep([this] { alarmMenu(run); }), 0);
  Block expected = defaults();
  expected[SettingsOffset::WasteThreshold] = 25;
  expected[SettingsOffset::FreeThreshold] = 8;
  expected[SettingsOffset::AlarmSound] = 0;
  ASSERT_EQ(pc.writtenBlocks.size(), 1u);
  EXPECT_EQ(pc.writtenBlocks[0], expected);
  EXPECT_EQ(row(1).substr(29, 21), " ALARM Setup Options ");
  EXPECT_EQ(attributeAt(30, 1), 0x70);
  EXPECT_EQ(row(4).substr(0, 36), " Input  WASTE  Warning Threshold %  ");
  EXPECT_EQ(row(4).substr(35, 4), " 25 ");
  EXPECT_EQ(row(6).substr(35, 4), "  8 ");
  for (int x = 36; x <= 39; ++x) EXPECT_EQ(attributeAt(x, 6), 12);
  EXPECT_EQ(row(8).substr(0, 38), " Alarm SOUND ON            Y/N ?    N ");
  EXPECT_EQ(row(10).substr(0, 38), " SNOW CHECKING for Video   Y/N ?    N ");
  EXPECT_TRUE(pc.console.sounds.empty());
  EXPECT_EQ(run.settings.wasteThreshold, 25);
  EXPECT_FALSE(run.settings.alarmSound);
}

// The 1 after K is still read as a display format before the menu starts, so the block is edited
// only when all the letters are done.
TEST_F(MenusTest, OptionKRunsTheSetupAfterTheArguments) {
  pc.console.pushKeys("6");
  EXPECT_EQ(runWith({"/K1"}), 0);
  ASSERT_EQ(pc.writtenBlocks.size(), 1u);
  EXPECT_EQ(pc.writtenBlocks[0][SettingsOffset::DisplayFormat], 6);
  // The reload after the menu replaces the 1 given on the command line.
  EXPECT_EQ(run.settings.displayFormat, DisplayFormat::SummaryStored);
}

// X runs its menu in the middle of the letters, and the reload that follows puts the stored
// settings back. In "/SX" the size order chosen by S is lost to the stored extension order; in
// "/XS" the S comes after the reload and stays.
TEST_F(MenusTest, OptionXRunsTheAlarmMenuAtOnce) {
  struct Case {
    const char* name;
    const char* options;
    SortKey sortKey;
  } cases[] = {{"letters before X no longer count", "/SX", SortKey::Extension},
               {"letters after X count", "/XS", SortKey::Size}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun();
    pc.writtenBlocks.clear();
    pc.console.pushKeys("15\r");
    EXPECT_EQ(runWith({c.options}), 0);
    ASSERT_EQ(pc.writtenBlocks.size(), 1u);
    EXPECT_EQ(pc.writtenBlocks[0][SettingsOffset::WasteThreshold], 15);
    EXPECT_EQ(run.settings.sortKey, c.sortKey);
  }
}

// Here the input really ends after the keys, instead of leaving the test console to answer for
// ever.
struct InputEndCase {
  const char* name;
  void (*menu)(dirka::Run&);
  std::string keys;  // the whole input: a read after them finds its end
  int exitCode;
  size_t saves;
  const char* warning;  // the line on standard error, or nullptr
};

// The end of the input answers Enter after a script's keys; an input that ended before it gave
// any key leaves the menu unanswered: nothing is saved and the run ends with code 1.
TEST_F(MenusTest, TheEndOfTheInputAnswersAfterKeysButNeverAlone) {
  const InputEndCase cases[] = {
      {"alarm menu, no keys", alarmMenu, "", 1, 0,
       "DIRKA.EXE: the alarm menu's input ended before its last question; nothing was saved"},
      {"setup menu, no keys", setupMenu, "", 1, 0,
       "DIRKA.EXE: the setup menu's input ended before its last question; nothing was saved"},
      {"alarm menu, one key", alarmMenu, "\r", 0, 1, nullptr},
      {"setup menu, three keys", setupMenu, "12n", 0, 1, nullptr},
      {"setup menu, its questions and no review key", setupMenu, std::string(15, '\r'), 0, 1, nullptr},
      {"setup menu, N in the review and no more keys", setupMenu, std::string(15, '\r') + "n", 0, 2, nullptr},
  };
  for (const InputEndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new PC for each case keeps the ended input, the warnings and the saved blocks of one case
    // out of the next.
    pc = MemoryPc(50);
    pc.install();
    freshRun();
    pc.console.pushKeys(c.keys);
    pc.console.endInput();
    // Keys count over the whole run, not for each pass: after 15 Enters and "n" the second pass
    // has no key of its own, yet it is answered with Enter and saves again, which makes 2 saves.
    EXPECT_EQ(runStep([&] { c.menu(run); }), c.exitCode);
    EXPECT_EQ(pc.writtenBlocks.size(), c.saves);
    EXPECT_TRUE(pc.writtenUserFiles.empty());
    if (c.warning != nullptr) {
      EXPECT_EQ(pc.warnings, std::vector<std::string>{c.warning});
      // The first question shows its value; the next one is not asked.
      const bool alarm = c.menu == alarmMenu;
      EXPECT_NE(rowWith(alarm ? " Input  WASTE" : " Display "), 0);
      EXPECT_EQ(rowWith(alarm ? " Input  FREE" : " Sort Type"), 0);
    } else {
      EXPECT_TRUE(pc.warnings.empty());
    }
  }
}

// X starts the alarm menu while the options are being read, so its failure must stop the run
// there: no "Total" line means that no listing was shown.
TEST_F(MenusTest, AnAlarmMenuNobodyAnswersEndsTheRunBeforeTheListing) {
  pc.console.endInput();
  EXPECT_EQ(runWith({"/sx"}), 1);
  EXPECT_TRUE(pc.writtenBlocks.empty());
  EXPECT_EQ(rowWith("Total"), 0);
  EXPECT_EQ(pc.warnings.size(), 1u);
}

// A menu that saved nothing ends the run with code 1; one whose frame tripped the drawing guard
// with code 3; a menu that saved returns.
TEST_F(MenusTest, AMenuThatDidNotSaveEndsTheRunWithItsCode) {
  struct Case {
    MenuOutcome outcome;
    int exitCode;
    size_t warnings;
  };
  const Case cases[] = {{MenuOutcome::Saved, 0, 0},
                        {MenuOutcome::SaveFailed, 1, 0},
                        {MenuOutcome::InputEnded, 1, 1},
                        {MenuOutcome::OffScreen, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exitCode);
    pc.warnings.clear();
    // The outcome is passed in directly, with no menu run. A failed save and an ended input share
    // code 1, and only the second adds a warning here; the count tells them apart.
    EXPECT_EQ(runStep([&] { endUnlessSaved(c.outcome, "setup"); }), c.exitCode);
    EXPECT_EQ(pc.warnings.size(), c.warnings);
  }
}

TEST_F(MenusTest, FailedWriteEndsTheProgramWithCodeOne) {
  // Stays set for both runs below, so each menu meets the same refusal when started from its
  // command-line option.
  pc.writeBlockError = Status(DosError::AccessDenied);
  EXPECT_EQ(runWith({"/K"}), 1);
  EXPECT_EQ(runWith({"/X"}), 1);
  EXPECT_TRUE(pc.writtenBlocks.empty());
}

}  // namespace
}  // namespace dirka
