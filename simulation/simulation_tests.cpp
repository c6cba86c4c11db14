#include "simulation/simulation_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/precondition.h"
#include "simulation/design_vectors.h"
#include "simulation/replicate_statistics.h"
#include "simulation/simulated_series.h"

namespace simulation {

namespace {

using namespace Module1;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

const Vec<Integer, 205>& designVector(int slot) {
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
void fillPredictor(int slot, Vec<double, 205>& out, Integer length) {
    if (slot == phaseColumnSlot) {
        std::copy(v2.begin() + 1, v2.begin() + 1 + length, out.begin() + 1);
        return;
    }
    const Vec<Integer, 205>& design = designVector(slot);
    for (Integer i = 1; i <= length; ++i) {
        out[i] = static_cast<double>(design[i]);
    }
}

void copyPairs(Vec<double, 205>& series, Vec<double, 205>& predictor, Integer pairs) {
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
double phaseMean(double sum, Integer size) {
    return size > 0 ? sum / static_cast<double>(size) : notANumber;
}

// The observed phase means and the last point's z-score, from the complete pairs.
LastPointResult observedLastPoint(Integer pairs, Integer phaseA, Integer phaseB) {
    LastPointResult result;
    double sumA = 0;
    for (Integer i = 1; i <= std::min(phaseA, pairs); ++i) {
        sumA += v1[i];
    }
    double sumB = 0;
    for (Integer i = phaseA + 1; i <= pairs; ++i) {
        sumB += v1[i];
    }
    result.phaseAMean = phaseMean(sumA, phaseA);
    result.phaseBMean = phaseMean(sumB, phaseB);

    bool spread = false;
    for (Integer i = 2; i <= pairs && !spread; ++i) {
        spread = v1[i] != v1[1];
    }
    if (!spread) {
        result.lastPointZ = notANumber;
        return result;
    }
    double sum = 0;
    for (Integer i = 1; i <= pairs; ++i) {
        sum += v1[i];
    }
    const double mean = sum / static_cast<double>(pairs);
    double squares = 0;
    for (Integer i = 1; i <= pairs; ++i) {
        squares += std::pow(v1[i] - mean, 2);
    }
    const double deviation = std::sqrt(squares / static_cast<double>(pairs - 1));
    result.lastPointZ = (v1[pairs] - mean) / deviation;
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
    Vec<double, 205>& series = spearman ? vr1 : vq;
    Vec<double, 205>& predictor = spearman ? vr2 : vvq;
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

// Runs replicates 1..count, asking progress after each; false when it cancels.
template <class Replicate>
bool runReplicates(Integer count, RunProgress& progress, Replicate&& replicate) {
    for (Integer j = 1; j <= count; ++j) {
        replicate();
        if (!progress.iteration(j)) {
            return false;
        }
    }
    return true;
}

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
    int activeList[slotCount];
    int activeCount = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
        result.slotResults[static_cast<std::size_t>(slot)].active = active[slot];
        if (active[slot]) {
            activeList[activeCount++] = slot;
        }
    }

    if (!spearman) {
        result.lastPoint = observedLastPoint(pairs, model.n1, model.n2);
    }
    observedPass(spearman, pairs, active, result);

    n = length;
    SeriesGenerator generator(model);
    std::array<ThresholdTally, slotCount> tallies;
    Vec<double, 205> predictor{};
    bool completed;
    if (spearman) {
        std::array<RankedVector, slotCount> ranked;
        for (int k = 0; k < activeCount; ++k) {
            fillPredictor(activeList[k], predictor, length);
            ranked[static_cast<std::size_t>(activeList[k])] = rankedPredictor(predictor, length);
        }
        completed = runReplicates(options.numSimulations, progress, [&] {
            generator.simulate(vr1);
            getranks(1);
            for (int k = 0; k < activeCount; ++k) {
                const auto slot = static_cast<std::size_t>(activeList[k]);
                tallies[slot].add(spearmanWithRankedSeries(ranked[slot], length));
            }
        });
    } else {
        PredictorSet predictors;
        for (int k = 0; k < activeCount; ++k) {
            fillPredictor(activeList[k], predictor, length);
            CentredVector centred;
            centred.assign(predictor, length);
            predictors.add(centred);
        }
        CentredVector series;
        LastPointResult& lastPoint = result.lastPoint;
        const double lastPointBound = std::fabs(lastPoint.lastPointZ);
        completed = runReplicates(options.numSimulations, progress, [&] {
            generator.simulate(vq);
            const double last = length >= 1 ? vq[length] : notANumber;
            if (std::isfinite(last)) {
                ++lastPoint.finite;
                lastPoint.lastPointExceed += std::fabs(last) > lastPointBound ? 1 : 0;
            }
            series.assign(vq, length);
            double r[slotCount];
            predictors.correlations(series, r);
            for (int k = 0; k < activeCount; ++k) {
                tallies[static_cast<std::size_t>(activeList[k])].add(r[k]);
            }
        });
    }
    if (!completed) {
        return result;
    }

    for (int k = 0; k < activeCount; ++k) {
        SlotResult& slot = result.slotResults[static_cast<std::size_t>(activeList[k])];
        slot.counts = tallies[static_cast<std::size_t>(activeList[k])].counts();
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
    SeriesGenerator generator(model);
    // y and z are the same in every replicate, and so is their correlation.
    CentredVector phase;
    if (options.usePhaseVector) {
        phase.assign(v2, length);
    } else {
        phase.assign(levelvector, length);
    }
    CentredVector time;
    time.assign(s4vector, length);
    const double phaseWithTime = correlation(phase, time);
    PredictorSet predictors;
    predictors.add(phase);
    predictors.add(time);
    CentredVector series;
    ThresholdTally tally;
    const bool completed = runReplicates(options.numSimulations, progress, [&] {
        generator.simulate(vq);
        series.assign(vq, length);
        double r[2];
        predictors.correlations(series, r);
        tally.add(partialcorr(r[0], r[1], phaseWithTime));
    });
    if (!completed) {
        return result;
    }
    result.sigtally = tally.counts();
    result.pValueText = pValueText(result.observedPartial, result.sigtally);
    result.completed = true;
    return result;
}

}  // namespace simulation
