#pragma once
// The small fixed in-memory PC every fuzz target runs on: drive C with the current directory \WORK
// holding a few files, a subdirectory and a hidden file. Each input then runs with a fresh Run,
// which holds the settings block as built.

#include "fuzz_check.h"
#include "platform/pc/memory_pc.h"

namespace dirka {

inline void prepareFuzzPc(MemoryPc& pc) {
  pc.install();
  pc.addDirectory("C:\\WORK", dosDateTime(1990, 1, 2, 3, 4, 6));
  pc.addDirectory("C:\\WORK\\SUB", dosDateTime(1991, 5, 6, 7, 8, 10));
  pc.addFile("C:\\WORK\\ABC.TXT", 1234, dosDateTime(1992, 12, 31, 23, 59, 58));
  pc.addFile("C:\\WORK\\XABCY.DOC", 0, dosDateTime(2000, 2, 29, 12, 0, 0));
  pc.addFile("C:\\WORK\\README", 99999, dosDateTime(1980, 1, 1));
  pc.addFile("C:\\WORK\\A.B", 2147483647, dosDateTime(2107, 12, 31, 23, 59, 58), 0x21);
  pc.addFile("C:\\WORK\\HIDDEN.SYS", 512, dosDateTime(1995, 7, 8, 9, 10, 12), 0x27);
  pc.addFile("C:\\README.TXT", 10);
  pc.setCurrent('C', "WORK");
}

}  // namespace dirka
