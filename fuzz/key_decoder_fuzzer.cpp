// Any bytes from a terminal: decoding them key by key always ends, uses bytes that are there, and
// gives only what a PC keyboard gives: nothing, one character code, or 0 and a scan code.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/host/terminal/key_decoder.h"

using namespace dirka;

namespace {

void checkKey(const DecodedKey& key, size_t available) {
  check(key.consumed <= available, "a key uses only bytes that are there");
  check(key.codes.size() <= 2, "a key gives at most two codes");
  if (key.codes.size() == 1) {
    check(key.codes[0] >= 1 && key.codes[0] <= 255, "a character code is 1 to 255");
  } else if (key.codes.size() == 2) {
    check(key.codes[0] == 0, "a two-code key begins with 0");
    check(key.codes[1] >= 1 && key.codes[1] <= 255, "a scan code is 1 to 255");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  // Each step uses at least one byte, so the loop ends after at most `size` keys.
  while (!rest.empty()) {
    DecodedKey key = decodeKey(rest, false);
    checkKey(key, rest.size());
    if (key.consumed == 0) {
      check(key.codes.empty(), "a key that waits for more bytes gives no codes");
      // The wait after Esc has passed: the bytes there must decide a key.
      key = decodeKey(rest, true);
      checkKey(key, rest.size());
      check(key.consumed > 0, "once no more bytes come, a key uses at least one byte");
    }
    const DecodedKey again = decodeKey(rest.substr(0, key.consumed), true);
    check(again.consumed == key.consumed && again.codes == key.codes,
          "a key decodes the same from exactly its own bytes");
    rest.remove_prefix(key.consumed);
  }
  return 0;
}
