// StringList.h: TStringList, an unsorted list of strings, each with an object
// that the list does not own. Strings compare byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Component.h"

namespace vcl {

class TStringList : public TObject {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Indexes outside 0..Count-1 raise Exception("List index out of bounds (i)").
    const std::string& Strings(int index) const;
    TObject* Objects(int index) const;
    int Add(std::string_view s);                     // the new entry's index
    int AddObject(std::string_view s, TObject* object);  // the new entry's index
    int IndexOf(std::string_view s) const;          // -1 when absent
    int IndexOfObject(const TObject* object) const;  // -1 when absent
    void Put(int index, std::string_view s);        // replaces the string, keeps the object
    void PutObject(int index, TObject* object);
    void Delete(int index);
    void Clear() { items_.clear(); }

private:
    struct Item {
        std::string text;
        TObject* object = nullptr;
    };
    void Check(int index) const;
    std::vector<Item> items_;
};

}  // namespace vcl
