#pragma once
// The order in which the entries of a column listing fill the cells of a page.

#include <vector>

namespace dirka {

/// Down the columns (newspaper order) or across the lines (table order).
enum class FillOrder { Down, Across };

/// A page of a column listing, line by line: in each line the cells in the order they are written,
/// as entry positions counted from 1, with 0 for a cell that has no entry.
using PageLines = std::vector<std::vector<int>>;

/// The page that starts at entry `first` of `count` entries in lines of `columns` cells. With a
/// page length (0: no page ends) a page holds at most that many lines.
///
/// Across, a page holds the next `columns` x pageLength entries and only its last line can be
/// shorter. Down, a page of height H (one line more than an even share of the remaining entries, at
/// most the page length) holds on its line j the entries first + j - 1 + c x H; its lines are
/// written whole, empty cells included, except that the last line of the listing ends after its
/// last entry but keeps at least `shortestLastLine` cells.
PageLines pageCells(FillOrder order, int first, int count, int columns, int pageLength, int shortestLastLine);

}  // namespace dirka
