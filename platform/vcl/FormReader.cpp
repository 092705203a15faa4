// FormReader.cpp
#include "platform/vcl/FormReader.h"

#include "platform/vcl/Forms.h"

namespace vcl {

// Gathers created components and fix-ups while a definition is read; Finish then runs the fix-ups
// first, so each Loaded() call already finds the references they set.
TFormReader::TFormReader(TCustomForm& root) : root_(root) {}

TComponent* TFormReader::OwnerForNew() { return &root_; }

void TFormReader::Adopt(TComponent* component, std::string_view name) {
    component->SetName(name);
    component->SetLoading(true);
    loaded_.push_back(component);
}

void TFormReader::Finish() {
    for (auto& fixUp : fixUps_) fixUp();
    fixUps_.clear();
    root_.Loaded();
    for (TComponent* component : loaded_) component->Loaded();
}

}  // namespace vcl
