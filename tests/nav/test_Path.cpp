// Walk paths, long paths and the point tolerance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav/LongPath.h"
#include "nav/Path.h"
#include "tests/support/RecordingClient.h"

namespace {

Path MakePath(const std::vector<NiPoint3>& points) {
    Path path;
    path.Resize(static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        path.SetPoint(static_cast<int32_t>(i), points[i], static_cast<int32_t>(i), 0.0f);
    return path;
}

void ExpectPoint(const NiPoint3& p, float x, float y, float z) {
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.y, y);
    EXPECT_FLOAT_EQ(p.z, z);
}

TEST(PointsNearlyEqual, StrictToleranceOnEveryAxis) {
    struct Case {
        NiPoint3 b;
        bool same;
    };
    const Case cases[] = {
        {{0.0009f, 0.0f, 0.0f}, true},  {{0.001f, 0.0f, 0.0f}, false}, {{0.0f, -0.0009f, 0.0009f}, true},
        {{0.0f, 0.0f, -0.001f}, false}, {{0.0f, 0.002f, 0.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointsNearlyEqual(NiPoint3(0.0f, 0.0f, 0.0f), c.b), c.same) << c.b.x << " " << c.b.y << " " << c.b.z;
}

TEST(Path, SetPointMeasuresSegmentsInOrder) {
    const Path path = MakePath({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    ASSERT_EQ(path.GetCount(), 3);
    EXPECT_FLOAT_EQ(path.GetPoint(0).length, 3.0f);
    EXPECT_FLOAT_EQ(path.GetPoint(1).length, 4.0f);
    EXPECT_FLOAT_EQ(path.GetPoint(2).length, 0.0f);
    EXPECT_EQ(path.GetPoint(2).cell, 2);
}

TEST(Path, AdvanceCarriesRemaindersAcrossSegments) {
    {
        Path path = MakePath({{0, 0, 0}, {10, 0, 0}});
        ExpectPoint(path.Advance(4.0f), 4, 0, 0);
        EXPECT_FLOAT_EQ(path.GetTravelled(), 4.0f);
        ExpectPoint(path.Advance(7.0f), 10, 0, 0);  // the 1.0 beyond the end is dropped
        EXPECT_EQ(path.GetIndex(), 1);
        EXPECT_TRUE(path.IsAtEnd());
        ExpectPoint(path.Advance(3.0f), 10, 0, 0);
        EXPECT_EQ(path.GetIndex(), 1);
    }
    {
        Path path = MakePath({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
        ExpectPoint(path.Advance(5.0f), 3, 2, 0);
        EXPECT_EQ(path.GetIndex(), 1);
        EXPECT_FLOAT_EQ(path.GetTravelled(), 2.0f);
    }
    {
        // A zero-length segment is stepped over.
        Path path = MakePath({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 6, 0}});
        ExpectPoint(path.Advance(3.0f), 2, 1, 0);
        EXPECT_EQ(path.GetIndex(), 2);
    }
}

TEST(Path, EmptyOrInvalidInputTouchesNothingOutsideThePoints) {
    Path path;
    ExpectPoint(path.Advance(5.0f), 0, 0, 0);
    EXPECT_EQ(path.GetIndex(), 0);
    EXPECT_TRUE(path.IsAtEnd());

    path.Resize(-1);
    EXPECT_EQ(path.GetCount(), 0);
    path.Resize(33);
    EXPECT_EQ(path.GetCount(), 0);
    path.Resize(32);
    EXPECT_EQ(path.GetCount(), 32);

    const PathPoint before = path.GetPoint(0);
    path.SetPoint(-1, NiPoint3(5, 5, 5), 9, 1.0f);
    path.SetPoint(32, NiPoint3(5, 5, 5), 9, 1.0f);
    EXPECT_EQ(path.GetPoint(0).x, before.x);
    EXPECT_EQ(path.GetPoint(0).cell, before.cell);
    EXPECT_EQ(path.GetPoint(31).cell, 0);
}

TEST(Path, EndPredicatesAndCursorPoints) {
    Path five = MakePath({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    const bool nearEnd[] = {false, false, true, true, true};
    NiPoint3 p;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(five.IsNearEnd(), nearEnd[i]) << "index " << i;
        EXPECT_EQ(five.IsAtEnd(), i == 4) << "index " << i;
        EXPECT_EQ(five.GetCurrentPoint(p), i < 4) << "index " << i;
        EXPECT_EQ(five.GetNextPoint(p), i < 4) << "index " << i;
        if (i < 4) {
            ExpectPoint(p, static_cast<float>(i + 1), 0, 0);
        }
        five.Advance(1.0f);
    }
    EXPECT_TRUE(MakePath({{1, 1, 1}}).IsNearEnd());
    EXPECT_TRUE(Path().IsNearEnd());
    EXPECT_FALSE(Path().GetCurrentPoint(p));

    // A count lowered under the index leaves the walker at its end, reading nothing past the count.
    Path shrunk = MakePath({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    shrunk.Advance(3.5f);
    shrunk.Resize(2);
    EXPECT_EQ(shrunk.GetIndex(), 3);
    EXPECT_TRUE(shrunk.IsAtEnd());
    EXPECT_FALSE(shrunk.GetCurrentPoint(p));
    EXPECT_FALSE(shrunk.GetNextPoint(p));
    ExpectPoint(shrunk.Advance(1.0f), 1, 0, 0);
}

TEST(Path, MatchesCursorTellsWhetherAPositionLiesAhead) {
    Path path = MakePath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    path.Advance(12.0f);                                         // on the second segment
    EXPECT_TRUE(path.MatchesCursor(NiPoint3(0, 0, 0)));          // behind: not in the rest of the path
    EXPECT_TRUE(path.MatchesCursor(NiPoint3(10, 0, 0)));         // the current point
    EXPECT_FALSE(path.MatchesCursor(NiPoint3(20, 0, 0.0005f)));  // still ahead
    EXPECT_TRUE(path.MatchesCursor(NiPoint3(5, 5, 5)));          // not on the path
}

TEST(Path, CopyFromTakesOnlyThePointsInUse) {
    const Path source = MakePath({{1, 2, 3}, {4, 5, 6}});
    Path target = MakePath({{9, 9, 9}, {8, 8, 8}, {7, 7, 7}});
    target.CopyFrom(source);
    EXPECT_EQ(target.GetCount(), 2);
    EXPECT_EQ(target.GetPoint(1).x, 4.0f);
    EXPECT_EQ(target.GetPoint(2).x, 7.0f);  // beyond the count: as it was
}

TEST(Path, LogsResizeAndSetPointDetails) {
    auto& client = pettest::RecordingClient::Get();
    Path path;
    path.Resize(2);
    path.SetPoint(0, NiPoint3(0, 0, 0), 5, 0.0f);
    path.SetPoint(1, NiPoint3(3, 4, 0), 6, 0.0f);
    path.Resize(33);
    path.Resize(-1);

    const std::vector<std::string> expected = {
        "Path::Resize|data.numPoint = 2, nPos = 0\n",
        "Path::SetPoint|i = 0, length = 0.000000, pos.x = 0.000000, pos.y = 0.000000, pos.z = 0.000000\n",
        "Path::SetPoint|i = 1, length = 0.000000, pos.x = 3.000000, pos.y = 4.000000, pos.z = 0.000000\n",
        "Path::SetPoint|data.pointList[i-1].length = 5.000000, i - 1 = 0\n",
    };
    std::vector<std::string> got;
    for (const pettest::ClientCall& call : client.Traces()) {
        EXPECT_EQ(call.category, 0);
        EXPECT_EQ(call.level, 3);
        got.push_back(call.module + "|" + call.text);
    }
    EXPECT_EQ(got, expected);

    client.ClearLog();
    client.SetPresent(pettest::ClientPart::LogTrace, false);
    path.Resize(1);
    EXPECT_TRUE(client.Traces().empty());
}

TEST(LongPath, CursorAndLookAhead) {
    auto make = [](int n) {
        LongPath path;
        for (int i = 0; i < n; ++i)
            path.AddPoint(NiPoint3(static_cast<float>(i), 0, 0));
        return path;
    };
    LongPath six = make(6);
    EXPECT_EQ(six.GetPointAhead(3).x, 4.0f);
    EXPECT_EQ(six.GetPointAhead(-2).x, 1.0f);

    LongPath four = make(4);
    EXPECT_EQ(four.GetPointAhead(3).x, 1.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(four.Advance());
    EXPECT_TRUE(four.IsAtEnd());
    EXPECT_EQ(four.GetPointAhead(3).x, 3.0f);
    EXPECT_EQ(four.GetCurrentPoint().x, 3.0f);

    LongPath one = make(1);
    EXPECT_TRUE(one.Advance());
    EXPECT_EQ(one.GetIndex(), 0u);

    LongPath empty;
    EXPECT_TRUE(empty.IsAtEnd());
    EXPECT_TRUE(empty.Advance());
    EXPECT_EQ(empty.GetCurrentPoint().x, 0.0f);
    EXPECT_EQ(empty.GetPointAhead(2).x, 0.0f);

    six.Advance();
    six.Clear();
    EXPECT_EQ(six.GetPointCount(), 0u);
    EXPECT_EQ(six.GetIndex(), 0u);
}

}  // namespace
