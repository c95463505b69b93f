/*
 * Puts failures into words: a status as its two numbers, a host error as a phrase.
 */
#include "platform/result.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace dirka {

std::ostream& operator<<(std::ostream& out, const Status& status) {
  return out << errorNumber(status) << ", errno " << status.hostError();
}

std::string hostErrorWords(int hostError) {
  if (hostError == 0) return {};
  if (hostError == ENAMETOOLONG) return "path too long";
  std::string words = std::strerror(hostError);
  // Only an ASCII capital is lowered, so "Permission denied" fits inside a sentence.
  if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z')
    words[0] = static_cast<char>(words[0] - 'A' + 'a');
  return words;
}

}  // namespace dirka
