#pragma once

#include <string>
#include <vector>

#include "core/collaborators.hpp"
#include "engine/component.hpp"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace ui {

// One page of a tutorial: a picture and the term of its text.
struct Tutorial {
    std::string img;
    std::string desc_id;
};

// A set of tutorial pages on one object ("start", "coin", "dna" under "tutorial"), with
// children "img", "text" and "btn". Each tap on the button shows the next page; the tap
// after the last closes the set and runs the callback.
class TutorialScene final : public engine::Component {
  public:
    // Fields: "tutorial": [{"img": "Img/UI/...", "desc_id": "term"}, ...].
    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;

    void init(core::Done callback);
    const std::vector<Tutorial>& pages() const { return tutorial; }
    int nextPage() const { return idx; }

  private:
    void show();
    void close();

    std::vector<Tutorial> tutorial;
    engine::UiImage* img = nullptr;
    engine::Text* desc = nullptr;
    engine::Button* btn = nullptr;
    core::Done callback;
    int idx = 0;
};

}  // namespace ui
