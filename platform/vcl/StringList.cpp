// StringList.cpp
#include "platform/vcl/StringList.h"

#include "platform/vcl/Exception.h"

namespace vcl {

void TStringList::Check(int index) const {
    // An empty list rejects even 0; with three entries, 2 passes and 3 throws.
    if (index < 0 || index >= Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

// The reference points into the list's storage; adding or deleting entries can invalidate it.
const std::string& TStringList::Strings(int index) const {
    Check(index);
    return items_[static_cast<std::size_t>(index)].text;
}

TObject* TStringList::Objects(int index) const {
    Check(index);
    return items_[static_cast<std::size_t>(index)].object;
}

int TStringList::Add(std::string_view s) { return AddObject(s, nullptr); }

int TStringList::AddObject(std::string_view s, TObject* object) {
    // The text is copied before the vector can grow, so s may view a string already in this list.
    items_.push_back(Item{std::string(s), object});
    return Count() - 1;
}

int TStringList::IndexOf(std::string_view s) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)].text == s) return i;
    return -1;
}

// With duplicates the lowest index wins; nullptr finds the first entry that has no object.
int TStringList::IndexOfObject(const TObject* object) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)].object == object) return i;
    return -1;
}

void TStringList::Put(int index, std::string_view s) {
    Check(index);
    items_[static_cast<std::size_t>(index)].text = s;
}

void TStringList::PutObject(int index, TObject* object) {
    Check(index);
    items_[static_cast<std::size_t>(index)].object = object;
}

void TStringList::Delete(int index) {
    Check(index);
    // Later entries move down one: after Delete(1), the old entry 2 is at 1.
    items_.erase(items_.begin() + index);
}

}  // namespace vcl
