#pragma once
// The cells, separators, page ends and closing rule that the layouts of both programs share; the
// programs differ in the order the entries fill the cells and in the two-column directory tag.

#include <initializer_list>

#include "dirdata/entries.h"

namespace dirka {

class Output;
struct Listing;

/// After a line that ends at entry i of a page of `columns` entries a line: true when the listing
/// closes here, either because a full page ends with the last entry (no prompt) or because Esc was
/// pressed at the prompt; otherwise a full page got its prompt and a blank line.
bool closesAtPageEnd(Output& out, const Listing& listing, int i, int columns);

void writeTwoColumnCell(Output& out, const Listing& listing, const FileEntry& entry);
void writeTwoColumnSeparator(Output& out);

enum class ThreeColumnCell { Left, MiddleOrRight };
void writeThreeColumnCell(Output& out, const Listing& listing, const FileEntry& entry, ThreeColumnCell cell);
void writeThreeColumnSeparator(Output& out);

void writeFiveColumnCell(Output& out, const Listing& listing, const FileEntry& entry);

constexpr int ThreeColumnCellWidth = 22;
constexpr int FiveColumnCellWidth = 15;

/// The closing rule of a column listing; on the screen with dividers, joins at the columns given.
void writeColumnClosing(Output& out, const Listing& listing, std::initializer_list<int> joinColumns);

}  // namespace dirka
