#pragma once
// Sorting layers by name, as the scene defines them: the renderer sorts by a layer's index, a
// sprite renderer names its layer ("Character", "BodyPart", ...). Earlier layers draw first.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SortingLayers {
  public:
    // Names in drawing order, back to front. "Default" is index 0 unless the list says where.
    explicit SortingLayers(std::vector<std::string> names = {"Default"});

    // The layer's index; an unknown name is logged once and draws in layer 0.
    int IndexOf(std::string_view name) const;
    const std::vector<std::string>& Names() const { return names_; }

  private:
    std::vector<std::string> names_;
    mutable std::vector<std::string> reported_;
};

}  // namespace eng
