#pragma once
// Descriptors 0, 1 and 2 that a parent left closed (`dirka >&-`) are the first ones open() hands
// out: a report file would become standard output and get the screen's text.

namespace dirka {

/// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed; called before anything else
/// is opened. A standard stream that stays closed (no /dev/null) is left as it is.
void openClosedStandardStreams();

}  // namespace dirka
