#pragma once
// The cells, separators, page ends and closing rule that the layouts of both programs share; the
// programs differ in the order the entries fill the cells and in the two-column directory tag.

#include <initializer_list>

#include "dirdata/entries.h"

namespace dirka {

/// True while the column dividers and the joins under them are drawn (on the screen only).
bool screenDividers();
/// True while every full page ends with the prompt (on the screen only).
bool pagingOn();
/// The page length, in lines.
int pageLength();
/// After a line that ends at entry i of a page of `columns` entries a line: true when the listing
/// closes here, either because a full page ends with the last entry (no prompt) or because Esc was
/// pressed at the prompt; otherwise a full page got its prompt and a blank line.
bool closesAtPageEnd(int i, int columns);

void writeTwoColumnCell(const FileEntry& entry);
void writeTwoColumnSeparator();

enum class ThreeColumnCell { Left, MiddleOrRight };
void writeThreeColumnCell(const FileEntry& entry, ThreeColumnCell cell);
void writeThreeColumnSeparator();

void writeFiveColumnCell(const FileEntry& entry);
void writeFiveColumnSeparator();

constexpr int ThreeColumnCellWidth = 22;
constexpr int FiveColumnCellWidth = 15;

/// The closing rule of a column listing; on the screen with dividers, joins at the columns given.
void writeColumnClosing(std::initializer_list<int> joinColumns);

}  // namespace dirka
