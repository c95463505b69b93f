#pragma once
// Turns the bytes a terminal sends for keys into PC key codes: a character code, or 0 followed by
// the PC scan code for cursor keys, function keys and Alt combinations.

#include <string_view>
#include <vector>

namespace dirka {

struct DecodedKey {
  /// Bytes used from the front of the input; 0 when more bytes are needed to decide.
  size_t consumed = 0;
  /// The codes the key delivers (one character code, or 0 and a scan code); empty for a sequence
  /// that stands for no PC key.
  std::vector<int> codes;
};

/// Decodes the first key in `bytes` (not empty). `final` says no more bytes are coming soon (the
/// short wait after Esc has passed): an Esc that does not start a complete sequence is then Esc.
DecodedKey decodeKey(std::string_view bytes, bool final);

/// The largest row a cursor-position reply gives; a larger one is clamped to it.
constexpr int MaximumCursorRow = 9999;

struct CursorReply {
  /// Bytes of the reply at the front of the input; 0 when the input does not start with a whole one.
  size_t length = 0;
  /// The row it reports, from 1 to MaximumCursorRow (0 from a terminal that gives row 0).
  int row = 0;
};

/// Decodes a cursor-position reply "ESC [ row ; column R" at the front of `bytes`.
CursorReply decodeCursorReply(std::string_view bytes);

}  // namespace dirka
