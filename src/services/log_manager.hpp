#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "adapters/analytics.hpp"
#include "core/collaborators.hpp"
#include "engine/component.hpp"

namespace services {

// Progress events for analytics: each level reached with the game time it took, and each
// new generation with the level it was bred at. The time spent on the level in progress
// is kept across runs in the preferences.
class LogManager final : public engine::Component, public core::EventLogger {
  public:
    ~LogManager() override;
    static LogManager* getLm() { return self_; }

    void awake() override;
    void onDestroy() override;
    // Going to the background or quitting waits for the events still being written: the
    // process may end right after (a phone, or a quit that skips the teardown).
    void onMessage(const std::string& name) override;

    void lvUp(int generation, int level) override;
    void genUp(int generation, int level) override;
    void save() override;

    void send(int generation, int level);
    void reset(int generation, int level);

    // Where the events go (a file of the save folder, and a service when one is set up);
    // tests may hand in their own.
    adapters::Analytics& analytics();
    void setAnalytics(std::unique_ptr<adapters::Analytics> analytics) {
        analytics_ = std::move(analytics);
    }

    static std::string accumulatedKey(int generation, int level);

  private:
    // An event's name or a preference key, written on the stack (what does not fit in its
    // room is cut; the game's names are a fraction of it).
    class Name {
      public:
        Name& operator<<(std::string_view text);
        Name& operator<<(int number);
        std::string_view view() const { return {text_.data(), size_}; }

      private:
        std::array<char, 48> text_{};
        std::size_t size_ = 0;
    };
    static Name accumulatedKeyName(int generation, int level);

    float now() const;

    static inline LogManager* self_ = nullptr;
    float startTime = 0.0f;
    std::unique_ptr<adapters::Analytics> analytics_;
};

}  // namespace services
