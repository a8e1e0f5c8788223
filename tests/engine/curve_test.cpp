/*
 * Pins down how AnimationCurve stores keys, derives tangents and evaluates between keys. Curves
 * are built either from a list of keyframes or key by key with addKey, then optionally smoothed,
 * and the results are compared with values worked out by hand. The parameterised cases at the end
 * cover the Hermite formula itself and the times outside the keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/curve.hpp"

using namespace engine;

namespace {

// Puts the values at times 0, 1, 2 and so on. Smoothing runs in a second loop because a key's
// tangent depends on its neighbours, and the right one must already be there.
AnimationCurve smoothed(const std::vector<float>& values) {
    AnimationCurve curve;
    for (std::size_t i = 0; i < values.size(); ++i) curve.addKey(static_cast<float>(i), values[i]);
    for (std::size_t i = 0; i < curve.size(); ++i) curve.smoothTangents(i, 0.0f);
    return curve;
}

}  // namespace

TEST(AnimationCurve, PassesThroughEveryKeyWhateverItsTangents) {
    const AnimationCurve curve({{0.0f, 1.0f, 0.0f, 5.0f},
                                {0.7f, -2.0f, -3.0f, 8.0f},
                                {1.5f, 4.0f, 2.0f, -1.0f},
                                {4.0f, 0.5f, 0.0f, 0.0f}});
    for (const Keyframe& k : curve.keys()) EXPECT_FLOAT_EQ(curve.evaluate(k.time), k.value);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrderAndATakenTimeIsRefused) {
    AnimationCurve curve;
    // addKey returns the index the key lands at: 2.0 goes into an empty curve at 0, 0.0 then goes
    // before it at 0, and 1.0 fits between them at 1. A taken time gives -1 and leaves the old
    // value.
    EXPECT_EQ(curve.addKey(2.0f, 20.0f), 0);
    EXPECT_EQ(curve.addKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.addKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.addKey(1.0f, 99.0f), -1);
    ASSERT_EQ(curve.size(), 3u);
    EXPECT_FLOAT_EQ(curve[1].value, 10.0f);
    EXPECT_FLOAT_EQ(curve[2].time, 2.0f);

    const AnimationCurve fromList({{1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 5.0f}});
    ASSERT_EQ(fromList.size(), 2u);
    EXPECT_FLOAT_EQ(fromList[1].value, 1.0f) << "the first of two keys at one time is kept";
}

TEST(AnimationCurve, SmoothedTangentsAreTheMeanOfTheNeighbouringSlopes) {
    // Unevenly spaced keys, so the mean of the slopes differs from the slope of the chord.
    AnimationCurve curve({{0.0f, 0.0f}, {1.0f, 2.0f}, {4.0f, 5.0f}, {5.0f, 1.0f}});
    for (std::size_t i = 0; i < curve.size(); ++i) ASSERT_TRUE(curve.smoothTangents(i, 0.0f));
    // The segment slopes are 2/1 = 2, 3/3 = 1 and -4/1 = -4. An end key has one neighbour and
    // takes that slope whole. For key 1 the mean is 1.5, while the chord from key 0 to key 2 would
    // give 5/4.
    const float expected[] = {2.0f, (2.0f + 1.0f) / 2, (1.0f - 4.0f) / 2, -4.0f};
    for (std::size_t i = 0; i < curve.size(); ++i) {
        EXPECT_FLOAT_EQ(curve[i].inTangent, expected[i]) << "key " << i;
        EXPECT_FLOAT_EQ(curve[i].outTangent, expected[i]) << "key " << i;
    }
    EXPECT_FALSE(curve.smoothTangents(4, 0.0f));
}

TEST(AnimationCurve, WeightLeansTheTangentTowardsOneSegment) {
    // The slopes around key 1 are 2 and -1. Weight w mixes them as (1 - w)/2 of the left and (1 +
    // w)/2 of the right, so 0.5 gives 0.25 * 2 - 0.75 * 1 = -0.25.
    AnimationCurve curve({{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 1.0f}});
    curve.smoothTangents(1, -1.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, 2.0f);
    curve.smoothTangents(1, 1.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, -1.0f);
    curve.smoothTangents(1, 0.5f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, -0.25f);
    curve.smoothTangents(1, 7.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, -1.0f) << "weights are clamped to -1 .. 1";
}

TEST(AnimationCurve, SmoothedKeysOfAParabolaReproduceItBetweenInnerKeys) {
    // The mean slope around x = i of x² is 2i, the true slope, and a cubic Hermite segment
    // with true slopes is exact for a parabola.
    const AnimationCurve curve = smoothed({0, 1, 4, 9, 16, 25});
    // The times stay between keys 1 and 4 because the end keys have one-sided slopes: key 0 gets
    // 1, where the parabola's true slope is 0.
    for (float t : {1.25f, 1.5f, 2.5f, 3.75f}) EXPECT_NEAR(curve.evaluate(t), t * t, 1e-4f) << t;
}

TEST(AnimationCurve, SmoothedKeysOnALineStayOnTheLine) {
    const AnimationCurve curve = smoothed({3, 1, -1, -3});
    // On a line the one-sided end slopes are exact too, so the whole range can be checked. The
    // step 0.125 is exact in binary, so t does reach 3.
    for (float t = 0.0f; t <= 3.0f; t += 0.125f) EXPECT_NEAR(curve.evaluate(t), 3 - 2 * t, 1e-5f);
}

struct EvaluateCase {
    const char* name;
    std::vector<Keyframe> keys;
    float time;
    float expected;
};

class CurveEvaluation : public ::testing::TestWithParam<EvaluateCase> {};

TEST_P(CurveEvaluation, GivesTheHermiteValue) {
    const EvaluateCase& c = GetParam();
    EXPECT_NEAR(AnimationCurve(c.keys).evaluate(c.time), c.expected, 1e-5f);
}

// FlatQuarter is 3/16 - 2/64 = 0.15625. In OutAndInTangents both values are 0, so the tangents
// alone give 0.125 * 1 + 0.125 * 1 = 0.25; the two 9s would show if the wrong side were read.
// Outside the keys the nearest end value holds, whatever its tangents.
INSTANTIATE_TEST_SUITE_P(
    AnimationCurve, CurveEvaluation,
    ::testing::Values(
        EvaluateCase{"Empty", {}, 3.0f, 0.0f},
        EvaluateCase{"SingleKey", {{2.0f, 7.0f, 1.0f, 1.0f}}, -5.0f, 7.0f},
        // Flat tangents: the smoothstep 3s² - 2s³.
        EvaluateCase{"FlatMiddle", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.5f, 0.5f},
        EvaluateCase{"FlatQuarter", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
        // Tangents are per unit of time, so a longer segment scales them.
        EvaluateCase{"LineOverTwoSeconds", {{0, 0, 0, 2}, {2, 4, 2, 0}}, 1.5f, 3.0f},
        // Only the out-tangent of the left key and the in-tangent of the right key count.
        EvaluateCase{"OutAndInTangents", {{0, 0, 9, 1}, {1, 0, -1, 9}}, 0.5f, 0.25f},
        EvaluateCase{"SecondSegment", {{0, 0, 0, 0}, {1, 1, 0, 0}, {3, 5, 0, 0}}, 2.0f, 3.0f},
        EvaluateCase{"BeforeTheFirstKey", {{1, 2, 5, 5}, {2, 3, 5, 5}}, 0.0f, 2.0f},
        EvaluateCase{"AfterTheLastKey", {{1, 2, 5, 5}, {2, 3, 5, 5}}, 9.0f, 3.0f}),
    [](const auto& param) { return std::string(param.param.name); });
