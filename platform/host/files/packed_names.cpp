#include "platform/host/files/packed_names.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace dirka {

PackedNames::PackedNames(std::shared_ptr<NameRoom> room, size_t at, size_t capacity)
    : room_(std::move(room)), end_(at + capacity), offsets_{static_cast<uint32_t>(at)} {
  if (end_ > room_->size() || end_ > MostBytes) throw std::length_error("a part past its room");
}

void PackedNames::add(std::string_view name) {
  if (room_) {
    addToPart(name.data(), name.size());
    return;
  }
  if (bytes_.size() + name.size() + 1 > MostBytes) tooMany();
  bytes_.append(name.data(), name.size());
  bytes_ += '\0';
  offsets_.push_back(static_cast<uint32_t>(bytes_.size()));
}

void PackedNames::addToPart(const char* name, size_t size) {
  // Parts put together end where their parts ended: a name added there would land in another.
  if (joined_) throw std::logic_error("a name added to parts put together");
  const uint32_t at = offsets_.back();
  if (full_ || at + size + 1 > end_) {
    full_ = true;
    return;
  }
  std::memcpy(room_->data() + at, name, size);
  room_->data()[at + size] = '\0';
  offsets_.push_back(static_cast<uint32_t>(at + size + 1));
}

void PackedNames::addPart(const PackedNames& part) {
  if (part.empty()) return;
  joined_ = true;
  if (empty()) {
    room_ = part.room_;
    offsets_.assign(part.offsets_.begin(), part.offsets_.end());
    return;
  }
  if (room_ != part.room_) throw std::logic_error("parts of different rooms");
  // The end of this part gives way to the start of the next, marked: the last name of this part
  // then ends at its NUL.
  offsets_.back() = part.offsets_.front() | PartStart;
  offsets_.insert(offsets_.end(), part.offsets_.begin() + 1, part.offsets_.end());
}

void PackedNames::tooMany() { throw std::length_error("the names of one directory take more than 2 GiB"); }

}  // namespace dirka
