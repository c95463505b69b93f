#pragma once
// Where the figures of a summary row and the text between them go when a figure is wider than its
// 11-character field. A figure never runs under the label or text that follows it on the row: one
// blank column always stays between them. Figures that fit keep their usual columns.

namespace dirka {

/// Start column of a figure that stands left of the label at w + 11: w - 3, or further left so
/// that a wide figure ends one column before the label.
int rightFigureColumn(int w, int length);

/// Start column of a text centred between two figures: the centred column, or the column after a
/// blank that follows the left figure (which ends in leftFigureEnd) when that figure reaches it.
int middleColumn(int length, int leftFigureEnd);

/// True when a text from column start leaves a blank column before a figure at rightFigureStart.
bool fitsBefore(int start, int length, int rightFigureStart);

}  // namespace dirka
