#pragma once
// The cells, separators and closing rule that the two-, three- and five-column layouts of both
// programs share; the programs differ only in the order the entries fill the cells.

#include <initializer_list>

#include "dirdata/entries.h"

namespace dirka {

/// True while the column dividers and the joins under them are drawn (on the screen only).
bool screenDividers();
/// True while every full page ends with the prompt (on the screen only).
bool pagingOn();
/// The page length, in lines.
int pageLength();
const FileEntry& entryAt(int index);

void writeTwoColumnCell(const FileEntry& entry);
void writeTwoColumnSeparator();

enum class ThreeColumnCell { Left, MiddleOrRight };
void writeThreeColumnCell(const FileEntry& entry, ThreeColumnCell cell);
void writeThreeColumnSeparator();
/// Ends a three-column line left open after its middle cell.
void endOpenThreeColumnLine();

void writeFiveColumnCell(const FileEntry& entry);
void writeFiveColumnSeparator();

constexpr int ThreeColumnCellWidth = 22;
constexpr int FiveColumnCellWidth = 15;

/// The closing rule of a column listing; on the screen with dividers, joins at the columns given.
void writeColumnClosing(std::initializer_list<int> joinColumns);

}  // namespace dirka
