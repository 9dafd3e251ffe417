#include "ImageView.h"

namespace forms::records {

ImageView::Place ImageView::Resolve(std::uint32_t address, std::uint64_t size) const {
  Place place;
  if (size == 0) {  // a count of 0 reads no entry, wherever its list would lie
    place.ok = true;
    return place;
  }
  if (address < base_ || address - base_ >= bytes_.size()) return place;
  place.offset = address - base_;
  place.remaining = bytes_.size() - place.offset;
  if (size > place.remaining) {
    place.failure = RecordRule::kRecordPastImage;
    return place;
  }
  place.ok = true;
  place.bytes = bytes_.subspan(place.offset, static_cast<std::size_t>(size));
  return place;
}

}  // namespace forms::records
