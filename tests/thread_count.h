#pragma once
// Sets the number of threads a split run may use, for one test.

#include <cstdlib>
#include <optional>
#include <string>

class ScopedThreads {
  public:
    explicit ScopedThreads(int threads) {
        if (const char* old = std::getenv("VELMOR_THREADS")) {
            old_ = old;
        }
        setenv("VELMOR_THREADS", std::to_string(threads).c_str(), 1);
    }
    ~ScopedThreads() {
        if (old_) {
            setenv("VELMOR_THREADS", old_->c_str(), 1);
        } else {
            unsetenv("VELMOR_THREADS");
        }
    }
    ScopedThreads(const ScopedThreads&) = delete;
    ScopedThreads& operator=(const ScopedThreads&) = delete;

  private:
    std::optional<std::string> old_;
};

// The thread counts a run's result must not depend on.
inline constexpr int threadCountsToCompare[] = {1, 2, 3, 8};
