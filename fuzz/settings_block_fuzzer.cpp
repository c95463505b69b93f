// Any 25 bytes in the settings block: a whole listing of a small directory runs without a crash or
// undefined behaviour, whatever the sort key, layout, colour offsets and thresholds hold.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/run.h"
#include "app/run_sequence.h"
#include "core/settings.h"
#include "fuzz_directory.h"
#include "listing/variant.h"

using namespace dirka;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < SettingsBlockSize) return 0;
  MemoryPc pc;
  prepareFuzzPc(pc);
  // A byte past the block picks the program variant, the output and the colour adapter.
  const uint8_t choice = size > SettingsBlockSize ? data[SettingsBlockSize] : 0;
  const Variant& variant = (choice & 1) != 0 ? AcrossVariant : DownVariant;
  if ((choice & 2) != 0) pc.args = {"}R.TXT"};
  if ((choice & 4) != 0) pc.mode = 7;
  Run run(variant);
  std::memcpy(&run.settingsBlock, data, SettingsBlockSize);
  const int exitCode = runProgram(run);
  if (exitCode < 0 || exitCode > 3) invariantBroken("the exit code is one of 0, 1, 2 and 3");
  return 0;
}
