#pragma once
// The four layouts of the entry lines.

namespace dirka {

void listOnePerLine();
void listTwoColumns();
void listThreeColumns();
void listFiveColumns();

}  // namespace dirka
