#pragma once
// Module state for engine tests of the simulation tests: a model, complete pairs and the design
// vectors, set the way the simulation model dialog leaves them.

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/module1.h"
#include "core/run_progress.h"
#include "simulation/design_vectors.h"
#include "simulation/simulation_model.h"

namespace simulation_test {

// The null model: flat lines at 0, independent standard normal errors.
inline simulation::SimulationModel nullModel(Module1::Integer n1, Module1::Integer n2) {
    simulation::SimulationModel model;
    model.n1 = n1;
    model.n2 = n2;
    model.errstd = 1;
    model.simulag1 = 1;
    model.simulag2 = 1;
    return model;
}

inline void storeModelAndDesign(const simulation::SimulationModel& model) {
    simulation::storeModel(model);
    Module1::loadsimulationvectors();
}

// Complete pairs as loadvectors leaves them: indices 1..count, zero past them.
inline void storePairs(const std::vector<double>& dv, const std::vector<double>& phase) {
    using namespace Module1;
    v1 = {};
    v2 = {};
    for (std::size_t i = 0; i < dv.size(); ++i) {
        v1[i + 1] = dv[i];
        v2[i + 1] = phase[i];
    }
    n = static_cast<Integer>(dv.size());
}

// Uniform draws from a list, for exact expectations; running past its end is a test fault.
class UniformSequence {
  public:
    explicit UniformSequence(std::vector<double> values) : values_(std::move(values)) {}
    double operator()() {
        if (next_ >= values_.size()) {
            throw std::out_of_range("uniform sequence exhausted");
        }
        return values_[next_++];
    }
    std::size_t used() const { return next_; }

  private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

// Records every iteration and cancels at a chosen one.
class RecordingProgress final : public RunProgress {
  public:
    explicit RecordingProgress(std::int64_t cancelAt = -1) : cancelAt_(cancelAt) {}
    bool iteration(std::int64_t i) override {
        seen.push_back(i);
        return i != cancelAt_;
    }
    std::vector<std::int64_t> seen;

  private:
    std::int64_t cancelAt_;
};

// Half-width of a 6-sigma band for a count of m Bernoulli(p) trials: a correct engine leaves it
// with probability about 2e-9, so a seeded check is not flaky under any seed.
inline double sixSigma(double m, double p) {
    return 6 * std::sqrt(m * p * (1 - p));
}

}  // namespace simulation_test
