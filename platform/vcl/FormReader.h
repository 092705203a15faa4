// FormReader.h: TFormReader, what a form's built-in definition is read with.
//
// A form class overrides ReadDefinition(TFormReader&) and there, in the order
// of its definition, sets its own properties, creates its components with
// Create<T>(name) and sets their properties. Each component created so is
// owned by the form and in csLoading until the end. A reference to a component
// that the definition lists later is set by a fix-up (AddFixUp), run once the
// whole definition is read. Then Loaded() runs on the form and on every
// component, in creation order; then the form's OnCreate.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vcl/Component.h"

namespace vcl {

class TCustomForm;

class TFormReader {
public:
    explicit TFormReader(TCustomForm& root);
    TFormReader(const TFormReader&) = delete;
    TFormReader& operator=(const TFormReader&) = delete;

    // A new component owned by the form: T(form, args...), named, in csLoading.
    template <class T, class... Args>
    T* Create(std::string_view name, Args&&... args) {
        T* component = new T(OwnerForNew(), std::forward<Args>(args)...);
        Adopt(component, name);
        return component;
    }

    void AddFixUp(std::function<void()> fixUp) { fixUps_.push_back(std::move(fixUp)); }

    TCustomForm& Root() { return root_; }

private:
    friend class TCustomForm;
    TComponent* OwnerForNew();
    void Adopt(TComponent* component, std::string_view name);
    // Fix-ups, then Loaded() on the form and its components in creation order.
    void Finish();

    TCustomForm& root_;
    std::vector<TComponent*> loaded_;
    std::vector<std::function<void()>> fixUps_;
};

}  // namespace vcl
