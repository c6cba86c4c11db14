#include "simulation/simulation_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/block_runner.h"
#include "core/precondition.h"
#include "core/statistics.h"
#include "simulation/design_vectors.h"
#include "simulation/simulated_series.h"

namespace simulation {

namespace {

using namespace Module1;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

const Vec<Integer, vectorbound>& designVector(int slot) {
    switch (slot) {
        case levelSlot:
            return levelvector;
        case firstSlopeSlot:
            return s1vector;
        case firstSlopeSlot + 1:
            return s2vector;
        case firstSlopeSlot + 2:
            return s3vector;
        case firstSlopeSlot + 3:
            return s4vector;
        default:
            return s5vector;
    }
}

// The predictor of a slot over 1..length, as a Double vector.
void fillPredictor(int slot, Vec<double, vectorbound>& out, Integer length) {
    if (slot == phaseColumnSlot) {
        std::copy(v2.begin() + 1, v2.begin() + 1 + length, out.begin() + 1);
        return;
    }
    const Vec<Integer, vectorbound>& design = designVector(slot);
    for (Integer i = 1; i <= length; ++i) {
        out[i] = static_cast<double>(design[i]);
    }
}

void copyPairs(Vec<double, vectorbound>& series, Vec<double, vectorbound>& predictor,
               Integer pairs) {
    std::copy(v1.begin() + 1, v1.begin() + 1 + pairs, series.begin() + 1);
    std::copy(v2.begin() + 1, v2.begin() + 1 + pairs, predictor.begin() + 1);
}

void requireRunnable(const SimulationModel& model) {
    requirePrecondition(modelFits(model),
                        "model outside 0 <= n1, n2, n1 + n2 <= 205 and finite lags >= 0");
    requirePrecondition(n >= 0 && n <= vectorbound, "complete pairs outside 0..205");
}

// A phase's sum over its model size, whatever the number of terms. A phase of size 0 has no mean,
// also when pairs lie past the other phase: they belong to no phase of the model.
double phaseMean(statistics::Values terms, Integer size) {
    return size > 0 ? statistics::sumOver(terms, static_cast<double>(size)) : notANumber;
}

// The observed phase means and the last point's z-score, from the complete pairs.
LastPointResult observedLastPoint(Integer pairs, Integer phaseA, Integer phaseB) {
    LastPointResult result;
    const statistics::Values observed = values(v1, pairs);
    const std::size_t pointsA = static_cast<std::size_t>(std::clamp<Integer>(phaseA, 0, pairs));
    result.phaseAMean = phaseMean(observed.first(pointsA), phaseA);
    result.phaseBMean = phaseMean(observed.subspan(pointsA), phaseB);

    if (!statistics::hasSpread(observed)) {
        result.lastPointZ = notANumber;
        return result;
    }
    const double deviation =
        statistics::standardDeviation(observed, static_cast<double>(pairs - 1));
    result.lastPointZ = statistics::zScore(v1[pairs], statistics::mean(observed), deviation,
                                           statistics::unitOf(observed));
    return result;
}

// A model without phase B has no phase-B point to test, and n2 times p would print a corrected p
// of 0, the strongest result there is.
void finishLastPoint(LastPointResult& lastPoint, Integer phaseB) {
    if (!std::isfinite(lastPoint.lastPointZ) || lastPoint.finite == 0 || phaseB == 0) {
        lastPoint.p = lastPoint.correctedP = notANumber;
        return;
    }
    lastPoint.p =
        static_cast<double>(lastPoint.lastPointExceed) / static_cast<double>(lastPoint.finite);
    lastPoint.correctedP = std::min(static_cast<double>(phaseB) * lastPoint.p, 0.999999);
}

// The observed statistics of the active slots over the complete pairs, by the module's own
// routines through their work vectors; also the phase column's display text.
void observedPass(bool spearman, Integer pairs, const std::array<bool, slotCount>& active,
                  SimulationResult& result) {
    Vec<double, vectorbound>& series = spearman ? vr1 : vq;
    Vec<double, vectorbound>& predictor = spearman ? vr2 : vvq;
    copyPairs(series, predictor, pairs);
    if (spearman) {
        getranks(1);
        getranks(2);
    }
    const auto statistic = [&] { return spearman ? spearmanFromRanks() : pearsonr(); };
    if (active[phaseColumnSlot]) {
        result.slotResults[phaseColumnSlot].observed = statistic();
    }
    prefabvector[0] = displayText(v2, pairs);
    for (int slot = levelSlot; slot < slotCount; ++slot) {
        if (!active[slot]) {
            continue;
        }
        fillPredictor(slot, predictor, pairs);
        if (spearman) {
            getranks(2);
        }
        result.slotResults[static_cast<std::size_t>(slot)].observed = statistic();
    }
}

using Predictors = statistics::PredictorSet<vectorbound>;

void addPredictor(Predictors& predictors, const statistics::Centred& predictor) {
    requirePrecondition(predictors.add(predictor) >= 0, "more predictors than a set holds");
}

// What a block of replicates adds up. Blocks merged in block order give the run's tally.
struct ReplicateTally {
    std::array<ThresholdTally, slotCount> slots;
    Integer lastPointExceed = 0;
    Integer lastPointFinite = 0;

    void merge(const ReplicateTally& later) {
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            slots[slot].merge(later.slots[slot]);
        }
        lastPointExceed += later.lastPointExceed;
        lastPointFinite += later.lastPointFinite;
    }
};

// The fixed part of a run: the model, the active slots in slot order and the length of every
// simulated series. Each test's block kernel runs replicates first..last with a given source of
// uniforms, in storage of its own, and adds into a tally.
struct RunSetup {
    SimulationModel model;
    std::array<int, slotCount> activeList{};
    int activeCount = 0;
    Integer length = 0;
};

// The loop of every block kernel: simulates replicates first..last and hands each series to
// replicate; after replicate j it asks progress.iteration(j), and returns false at once when that
// cancels.
template <class Uniform, class Replicate>
bool simulateBlock(const SimulationModel& model, Integer first, Integer last, Uniform& uniform,
                   RunProgress& progress, Replicate&& replicate) {
    SeriesGenerator generator(model);
    SeriesVector series{};
    for (Integer j = first; j <= last; ++j) {
        generator.simulate(series, uniform);
        replicate(series);
        if (!progress.iteration(j)) {
            return false;
        }
    }
    return true;
}

// simulateBlock for the Pearson forms: hands each series with its Pearson r against every
// predictor of the set to use.
template <class Uniform, class Use>
bool correlateBlock(const RunSetup& setup, const Predictors& predictors, Integer first,
                    Integer last, Uniform& uniform, RunProgress& progress, Use&& use) {
    const Integer length = setup.length;
    SeriesVector deviations{};
    return simulateBlock(setup.model, first, last, uniform, progress, [&](const auto& series) {
        double r[Predictors::capacity];
        predictors.correlations(
            statistics::centre(values(series, length), writableValues(deviations, length)), r);
        use(series, r);
    });
}

// Pearson r of each simulated series with every active predictor, and the last-point count.
struct PearsonBlock {
    const RunSetup& setup;
    const Predictors& predictors;
    double lastPointBound;

    template <class Uniform>
    bool operator()(Integer first, Integer last, Uniform&& uniform, ReplicateTally& tally,
                    RunProgress& progress) const {
        const Integer length = setup.length;
        const auto use = [&](const SeriesVector& series, const double* r) {
            const double lastValue = length >= 1 ? series[length] : notANumber;
            if (std::isfinite(lastValue)) {
                ++tally.lastPointFinite;
                tally.lastPointExceed += std::fabs(lastValue) > lastPointBound ? 1 : 0;
            }
            for (int k = 0; k < setup.activeCount; ++k) {
                tally.slots[static_cast<std::size_t>(setup.activeList[k])].add(r[k]);
            }
        };
        return correlateBlock(setup, predictors, first, last, uniform, progress, use);
    }
};

// A predictor's mid-ranks with their tie term.
struct RankedPredictor {
    SeriesVector ranks{};
    double stx = 0;
};

// The tie-corrected Spearman rho of each simulated series with every active ranked predictor.
struct SpearmanBlock {
    const RunSetup& setup;
    const std::array<RankedPredictor, slotCount>& ranked;

    template <class Uniform>
    bool operator()(Integer first, Integer last, Uniform&& uniform, ReplicateTally& tally,
                    RunProgress& progress) const {
        const Integer length = setup.length;
        SeriesVector ranks{};
        std::array<statistics::RankItem, vectorbound> scratch;
        return simulateBlock(setup.model, first, last, uniform, progress, [&](const auto& series) {
            const double stx = statistics::midRanks(values(series, length),
                                                    writableValues(ranks, length), scratch);
            for (int k = 0; k < setup.activeCount; ++k) {
                const auto slot = static_cast<std::size_t>(setup.activeList[k]);
                tally.slots[slot].add(statistics::spearmanFromRanks(
                    values(ranks, length), stx, values(ranked[slot].ranks, length),
                    ranked[slot].stx));
            }
        });
    }
};

// The partial correlation of each simulated series with the phase predictor, controlling for
// time; predictors hold the phase predictor, then time. Tallied in the level slot.
struct PartialBlock {
    const RunSetup& setup;
    const Predictors& predictors;
    double phaseWithTime;

    template <class Uniform>
    bool operator()(Integer first, Integer last, Uniform&& uniform, ReplicateTally& tally,
                    RunProgress& progress) const {
        return correlateBlock(
            setup, predictors, first, last, uniform, progress,
            [&](const SeriesVector&, const double* r) {
                tally.slots[levelSlot].add(partialcorr(r[0], r[1], phaseWithTime));
            });
    }
};

}  // namespace

std::array<bool, slotCount> activeSlots(const SimulationOptions& options) {
    std::array<bool, slotCount> active{};
    active[phaseColumnSlot] = options.usePhaseVector;
    active[levelSlot] = options.testLevelChange;
    active[firstSlopeSlot] = options.testSlopeChange || options.testAllSlopeVectors;
    for (int slot = firstSlopeSlot + 1; slot < slotCount; ++slot) {
        active[static_cast<std::size_t>(slot)] = options.testAllSlopeVectors;
    }
    return active;
}

SimulationResult runSimulationTest(const SimulationOptions& options, RunProgress& progress) {
    requirePrecondition(options.statistic == SimulationStatistic::PearsonR ||
                            options.statistic == SimulationStatistic::SpearmanRho,
                        "runSimulationTest runs the Pearson and Spearman tests only");
    const SimulationModel model = storedModel();
    requireRunnable(model);
    const bool spearman = options.statistic == SimulationStatistic::SpearmanRho;
    const std::array<bool, slotCount> active = activeSlots(options);
    const Integer pairs = n;
    const Integer length = model.n1 + model.n2;

    SimulationResult result;
    result.validN = pairs;
    result.numSimulations = options.numSimulations;
    std::array<int, slotCount> activeList{};
    int activeCount = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
        result.slotResults[static_cast<std::size_t>(slot)].active = active[slot];
        if (active[slot]) {
            activeList[static_cast<std::size_t>(activeCount++)] = slot;
        }
    }

    if (!spearman) {
        result.lastPoint = observedLastPoint(pairs, model.n1, model.n2);
    }
    observedPass(spearman, pairs, active, result);

    n = length;
    const RunSetup setup{model, activeList, activeCount, length};
    ReplicateTally tally;
    SeriesVector predictor{};
    bool completed;
    if (spearman) {
        std::array<RankedPredictor, slotCount> ranked;
        std::array<statistics::RankItem, vectorbound> scratch;
        for (int k = 0; k < activeCount; ++k) {
            fillPredictor(activeList[k], predictor, length);
            RankedPredictor& slot = ranked[static_cast<std::size_t>(activeList[k])];
            slot.stx = statistics::midRanks(values(predictor, length),
                                            writableValues(slot.ranks, length), scratch);
        }
        completed = blockrun::runReplicates(1, options.numSimulations, tally,
                                            SpearmanBlock{setup, ranked}, progress);
    } else {
        Predictors predictors;
        SeriesVector deviations{};  // the set keeps its own copy
        for (int k = 0; k < activeCount; ++k) {
            fillPredictor(activeList[k], predictor, length);
            addPredictor(predictors, statistics::centre(values(predictor, length),
                                                        writableValues(deviations, length)));
        }
        const double lastPointBound = std::fabs(result.lastPoint.lastPointZ);
        completed =
            blockrun::runReplicates(1, options.numSimulations, tally,
                                    PearsonBlock{setup, predictors, lastPointBound}, progress);
        result.lastPoint.finite = tally.lastPointFinite;
        result.lastPoint.lastPointExceed = tally.lastPointExceed;
    }
    if (!completed) {
        return result;
    }

    for (int k = 0; k < activeCount; ++k) {
        SlotResult& slot = result.slotResults[static_cast<std::size_t>(activeList[k])];
        slot.counts = tally.slots[static_cast<std::size_t>(activeList[k])].counts();
        slot.pValueText = pValueText(slot.observed, slot.counts);
    }
    if (!spearman) {
        finishLastPoint(result.lastPoint, model.n2);
    }
    result.completed = true;
    return result;
}

PartialCorrelationResult runPartialCorrelationTest(const SimulationOptions& options,
                                                   RunProgress& progress) {
    const SimulationModel model = storedModel();
    requireRunnable(model);
    const Integer pairs = n;
    const Integer length = model.n1 + model.n2;

    PartialCorrelationResult result;
    result.validN = pairs;
    result.numSimulations = options.numSimulations;
    result.usePhaseVector = options.usePhaseVector;

    // x = v1, y = v2 (the phase column, whatever usePhaseVector says), z = s4vector, the time.
    copyPairs(vq, vvq, pairs);
    result.rxy = pearsonr();
    for (Integer i = 1; i <= pairs; ++i) {
        vvq[i] = static_cast<double>(s4vector[i]);
    }
    result.rxz = pearsonr();
    std::copy(v2.begin() + 1, v2.begin() + 1 + pairs, vq.begin() + 1);
    result.ryz = pearsonr();
    result.observedPartial = partialcorr(result.rxy, result.rxz, result.ryz);

    n = length;
    // y and z are the same in every replicate, and so is their correlation.
    SeriesVector phase{};
    fillPredictor(options.usePhaseVector ? phaseColumnSlot : levelSlot, phase, length);
    SeriesVector time{};
    fillPredictor(firstSlopeSlot + 3, time, length);  // s4vector: t
    SeriesVector phaseDeviations{};
    SeriesVector timeDeviations{};
    const statistics::Centred centredPhase =
        statistics::centre(values(phase, length), writableValues(phaseDeviations, length));
    const statistics::Centred centredTime =
        statistics::centre(values(time, length), writableValues(timeDeviations, length));
    Predictors predictors;
    addPredictor(predictors, centredPhase);
    addPredictor(predictors, centredTime);
    const RunSetup setup{model, {levelSlot}, 1, length};
    ReplicateTally tally;
    const bool completed = blockrun::runReplicates(
        1, options.numSimulations, tally,
        PartialBlock{setup, predictors, statistics::pearson(centredPhase, centredTime)}, progress);
    if (!completed) {
        return result;
    }
    result.sigtally = tally.slots[levelSlot].counts();
    result.pValueText = pValueText(result.observedPartial, result.sigtally);
    result.completed = true;
    return result;
}

}  // namespace simulation
